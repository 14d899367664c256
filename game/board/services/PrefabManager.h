#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Template.h"

namespace VurOzaCore
{

/// The registry of the build's object templates by guid: placeable level objects, spawnables,
/// boosters and the plain ball. Level files name templates only by guid (exact, case-sensitive);
/// lists are ordered and lookups take the first match. A configured asset.
class PrefabManager : public engine::Asset
{
public:
    /// One template with the guid level files use and the editor's group tag.
    class PrefabInfo
    {
    public:
        PrefabInfo() = default;
        PrefabInfo(std::string guid, std::string tag) { SetPrefabConnection(std::move(guid), std::move(tag)); }
        PrefabInfo(std::string guid, std::string tag, const engine::Template* prefab)
            : m_guid(std::move(guid)), m_tag(std::move(tag)), m_prefabReference(prefab)
        {}

        const std::string& Guid() const { return m_guid; }
        const std::string& Tag() const { return m_tag; }
        const engine::Template* PrefabReference() const { return m_prefabReference; }
        void SetPrefabConnection(std::string guid, std::string tag)
        {
            m_guid = std::move(guid);
            m_tag = std::move(tag);
        }

    private:
        std::string m_guid;
        std::string m_tag;
        const engine::Template* m_prefabReference = nullptr;
    };

    /// The last validation message.
    std::string validateMessage;
    std::vector<PrefabInfo> prefabs;
    std::vector<PrefabInfo> spawnables;
    /// Entry 0 is the booster the booster service creates.
    std::vector<PrefabInfo> boosters;
    /// The plain ball.
    const engine::Template* baseMatchable = nullptr;

    /// The level-object template of guid, through the cache shared with the spawnable lookup; null
    /// for an empty or unlisted guid (an entry without a template is not cached).
    const engine::Template* GetPrefabGameObjectByGuid(std::string_view guid);
    /// As GetPrefabGameObjectByGuid, over spawnables (same cache).
    const engine::Template* GetSpawnablePrefabGameObjectByGuid(std::string_view guid);
    /// The first level-object entry of guid, uncached; null for an empty or unlisted guid.
    const PrefabInfo* GetPrefabByGuid(std::string_view guid) const;
    const PrefabInfo* GetSpawnablePrefabByGuid(std::string_view guid) const;
    /// The entry at index; null outside the list.
    const PrefabInfo* GetPrefabByIndex(int index) const;
    const PrefabInfo* GetSpawnablePrefabByIndex(int index) const;
    /// The booster template at index; null outside the list or without a template.
    const engine::Template* GetBoosterByIndex(int index) const;
    const engine::Template* GetMatchable() const { return baseMatchable; }
    /// The guid of the first level-object entry with that template; "" when none.
    std::string GetPrefabGuid(const engine::Template* prefab) const;
    /// The same over spawnables; "" for null.
    std::string GetSpawnablePrefabGuid(const engine::Template* prefab) const;

    /// The level-object templates grouped by tag (after SyncLevelEditorPrefabs).
    const std::map<std::string, std::vector<const engine::Template*>>& LevelEditorPrefabs() const
    {
        return m_levelEditorPrefabs;
    }
    /// Rebuilds the tag map from prefabs, in list order.
    void SyncLevelEditorPrefabs();

    /// Checks the three lists for missing templates and nested level objects (each template is built
    /// once, inactive, to look inside); answers whether all is well and keeps the lines in
    /// validateMessage otherwise.
    bool Validate();

    void OnEnable() override;

private:
    const engine::Template* CachedLookup(const std::vector<PrefabInfo>& list, std::string_view guid);
    std::string ValidateList(const std::vector<PrefabInfo>& list, std::string_view listName);

    std::unordered_map<std::string, const engine::Template*> m_cachedPrefabs;
    std::map<std::string, std::vector<const engine::Template*>> m_levelEditorPrefabs;
};

} // namespace VurOzaCore
