/*
 * Finds object templates in ordered lists by guid, by index or by the template itself, and checks
 * those lists for content errors. The two lookups that return a template by guid go through one
 * cache, while those that return a whole entry search the list every time. OnEnable empties the
 * cache, so list changes made after a lookup may stay unseen until then. Validation builds the
 * listed templates for inspection and gathers its findings as text, where empty text means
 * success.
 */
#include "board/services/PrefabManager.h"

#include "board/services/LevelObject.h"
#include "engine/core/Runtime.h"

namespace VurOzaCore
{
namespace
{
const PrefabManager::PrefabInfo* FindByGuid(const std::vector<PrefabManager::PrefabInfo>& list, std::string_view guid)
{
    // Without this test an empty guid would match the first entry whose own guid was left blank.
    if (guid.empty())
    {
        return nullptr;
    }
    for (const PrefabManager::PrefabInfo& info : list)
    {
        if (info.Guid() == guid)
        {
            return &info;
        }
    }
    return nullptr;
}

const PrefabManager::PrefabInfo* AtIndex(const std::vector<PrefabManager::PrefabInfo>& list, int index)
{
    // The size is cast to int so that the comparison stays signed; the negative test must come
    // before the index is turned into a size_t, where -1 would become a huge number.
    if (index < 0 || index >= static_cast<int>(list.size()))
    {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

std::string GuidOf(const std::vector<PrefabManager::PrefabInfo>& list, const engine::Template* prefab)
{
    // An entry may lack a template, so a null argument would otherwise match it and return its
    // guid.
    if (prefab == nullptr)
    {
        return {};
    }
    for (const PrefabManager::PrefabInfo& info : list)
    {
        if (info.PrefabReference() == prefab)
        {
            return info.Guid();
        }
    }
    return {};
}
} // namespace

void PrefabManager::OnEnable()
{
    m_cachedPrefabs.clear();
}

// The key is the guid alone, not the list: a template cached through one list also answers a
// lookup of that guid over the other.
const engine::Template* PrefabManager::CachedLookup(const std::vector<PrefabInfo>& list, std::string_view guid)
{
    if (guid.empty())
    {
        return nullptr;
    }
    std::string key(guid);
    // A stored null counts as a miss, so an entry without a template is searched for again on
    // every call.
    if (auto it = m_cachedPrefabs.find(key); it != m_cachedPrefabs.end() && it->second != nullptr)
    {
        return it->second;
    }
    const PrefabInfo* info = FindByGuid(list, guid);
    if (info == nullptr)
    {
        return nullptr;
    }
    m_cachedPrefabs[std::move(key)] = info->PrefabReference();
    return info->PrefabReference();
}

const engine::Template* PrefabManager::GetPrefabGameObjectByGuid(std::string_view guid)
{
    return CachedLookup(prefabs, guid);
}

const engine::Template* PrefabManager::GetSpawnablePrefabGameObjectByGuid(std::string_view guid)
{
    return CachedLookup(spawnables, guid);
}

const PrefabManager::PrefabInfo* PrefabManager::GetPrefabByGuid(std::string_view guid) const
{
    return FindByGuid(prefabs, guid);
}

const PrefabManager::PrefabInfo* PrefabManager::GetSpawnablePrefabByGuid(std::string_view guid) const
{
    return FindByGuid(spawnables, guid);
}

const PrefabManager::PrefabInfo* PrefabManager::GetPrefabByIndex(int index) const
{
    return AtIndex(prefabs, index);
}

const PrefabManager::PrefabInfo* PrefabManager::GetSpawnablePrefabByIndex(int index) const
{
    return AtIndex(spawnables, index);
}

const engine::Template* PrefabManager::GetBoosterByIndex(int index) const
{
    const PrefabInfo* info = AtIndex(boosters, index);
    // Null has two meanings here: no such index, or an entry that has no template.
    return info ? info->PrefabReference() : nullptr;
}

std::string PrefabManager::GetPrefabGuid(const engine::Template* prefab) const
{
    return GuidOf(prefabs, prefab);
}

std::string PrefabManager::GetSpawnablePrefabGuid(const engine::Template* prefab) const
{
    return GuidOf(spawnables, prefab);
}

void PrefabManager::SyncLevelEditorPrefabs()
{
    // Cleared first, or a second sync would list every template twice. Entries without a template
    // add a null to their tag's group.
    m_levelEditorPrefabs.clear();
    for (const PrefabInfo& info : prefabs)
    {
        m_levelEditorPrefabs[info.Tag()].push_back(info.PrefabReference());
    }
}

std::string PrefabManager::ValidateList(const std::vector<PrefabInfo>& list, std::string_view listName)
{
    std::string lines;
    engine::Runtime& runtime = GetRuntime();
    // Runs from the last entry to the first, so with entries 0 and 2 missing, position 2 is
    // reported before position 0. The index is signed because the loop ends by reaching -1.
    for (int index = static_cast<int>(list.size()) - 1; index >= 0; --index)
    {
        const engine::Template* prefab = list[static_cast<std::size_t>(index)].PrefabReference();
        if (prefab == nullptr)
        {
            lines += "There is missing prefab references in " + std::string(listName) + " position " +
                     std::to_string(index) + "\n";
            continue;
        }
        // Built under an inactive holder so that nothing of it wakes up.
        engine::GameObject& holder = runtime.CreateGameObject("PrefabValidation");
        // Must come before Instantiate, since the new object is created straight under this
        // holder.
        holder.SetActive(false);
        engine::GameObject& built = runtime.Instantiate(*prefab, &holder.GetTransform());
        LevelObject* own = built.GetComponent<LevelObject>();
        // The argument true includes inactive objects, which is needed because everything under
        // the holder is inactive. The template's own LevelObject is allowed; if it has none, own
        // is null and each one found below is reported.
        for (LevelObject* nested : built.GetComponentsInChildren<LevelObject>(true))
        {
            if (nested != own)
            {
                lines += prefab->name + " has nested " + nested->GetGameObject().GetName() + " LevelObject\n";
            }
        }
        // Destroying the holder takes the built object with it, so no validation object is left
        // behind when the next entry is checked.
        runtime.DestroyImmediate(&holder);
    }
    return lines;
}

bool PrefabManager::Validate()
{
    validateMessage.clear();
    // The three lists are all checked even when the first has errors, so one run reports
    // everything, in the order Prefabs, Spawnables, Boosters.
    const std::string message =
        ValidateList(prefabs, "Prefabs") + ValidateList(spawnables, "Spawnables") + ValidateList(boosters, "Boosters");
    if (message.empty())
    {
        return true;
    }
    validateMessage = message;
    return false;
}

} // namespace VurOzaCore
