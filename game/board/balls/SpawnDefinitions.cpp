/*
 * Turns a level's spawn rules into batches of units, while caps limit how many units of a colour
 * or template may still be handed out. SetData stores the rules and SetGoalSpawnLimits the caps;
 * both replace what was there, so they have to run before BeforeStartLevel, which puts an event's
 * rules and caps on top and settles open colours. From then on GetSpawnBatch compares the rules
 * with the board and fills the gap. Caps shrink from batch to batch, and the kind found for a
 * template is kept for later questions.
 */
#include "board/balls/SpawnDefinitions.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "board/balls/EventSpawnDefinitions.h"
#include "board/balls/Matchable.h"
#include "board/services/PrefabManager.h"
#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "level/data/LevelGoalsData.h"

namespace VurOzaCore
{
namespace
{
using Spawnables = std::vector<engine::Ref<Spawnable>>;

// Colours and template guids share one cap map, so a colour is keyed by its decimal text: colour 3
// is capped under the text 3.
std::string ColourKey(int colour)
{
    return std::to_string(colour);
}
} // namespace

// The guid goes into otherPrefabs as well because TotalCount and GetSpawnableCount read that list,
// not the units; a unit missing there would escape the limits.
void SpawnDefinitions::SpawnBatch::AddSpawnUnit(const std::string& guid, int additionalIndex)
{
    spawnUnits.push_back({false, additionalIndex, guid, additionalIndex});
    otherPrefabs.push_back(guid);
}

// The chained and magic flags are packed into the additional index here and unpacked by
// SpawnableSpawner::SpawnUnit, so both sides must keep using the Matchable helpers.
void SpawnDefinitions::SpawnBatch::AddMatchUnit(int matchableIndex, bool isChained, bool isMagic)
{
    spawnUnits.push_back({true, matchableIndex, std::string(), Matchable::ExtraIndex(isChained, isMagic)});
    matchableIndeces.push_back(matchableIndex);
}

int SpawnDefinitions::SpawnBatch::GetSpawnableCount(const std::string& guid) const
{
    return static_cast<int>(std::count(otherPrefabs.begin(), otherPrefabs.end(), guid));
}

int SpawnDefinitions::SpawnBatch::GetMatchableCount(int index) const
{
    return index < 0 ? 0 : static_cast<int>(std::count(matchableIndeces.begin(), matchableIndeces.end(), index));
}

// Only the units move; the colour and guid lists keep their order, which the counts do not depend
// on. The drawn place must stay below n, or the swap would reach past the end.
void SpawnDefinitions::SpawnBatch::ShuffleSpawnUnits(engine::Random& random)
{
    const int n = static_cast<int>(spawnUnits.size());
    for (int i = 0; i < n; ++i)
    {
        std::swap(spawnUnits[static_cast<std::size_t>(i)], spawnUnits[static_cast<std::size_t>(random.Range(0, n))]);
    }
}

void SpawnDefinitions::OnEnable()
{
    beforeStartLevelListener.StartListening(*this);
}

void SpawnDefinitions::OnDisable()
{
    beforeStartLevelListener.StopListening();
}

// Works on its own copy, so the event rules and colours that BeforeStartLevel writes later never
// reach the caller's data, and a new level starts without those of the last one.
void SpawnDefinitions::SetData(const SpawnDefinitionData& data)
{
    m_spawnData = std::make_unique<SpawnDefinitionData>(data);
    std::erase_if(m_spawnData->spawnables, [this](const SpawnableDefinition& rule) { return !AcceptsRule(rule); });
}

bool SpawnDefinitions::AcceptsRule(const SpawnableDefinition& rule)
{
    // Anything else never counts as on the board, so its minimum would be spawned for ever.
    const Spawnable::SpawnableType* kind = TemplateKind(rule.spawnGuid);
    if (kind != nullptr && *kind != Spawnable::SpawnableType::Matchable)
    {
        return true;
    }
    Vantu::Debug::LogError(fmt::format("[SpawnDefinitions] The spawn rule for '{}' is refused: {}", rule.spawnGuid,
                                       kind == nullptr ? "it names no spawnable template" : "it names a ball template"),
                           true);
    return false;
}

// Creating the record on demand means that HasData answers true after a read through here. The
// reference dies with the next SetData or ClearData, so it must not be kept across them.
SpawnDefinitions::SpawnDefinitionData& SpawnDefinitions::Data()
{
    if (!m_spawnData)
    {
        m_spawnData = std::make_unique<SpawnDefinitionData>();
    }
    return *m_spawnData;
}

void SpawnDefinitions::AddCap(const std::string& key, int amount)
{
    // A key capped twice keeps the smaller cap: the level never spawns more than either asks.
    auto [it, added] = m_goalSpawnLimits.emplace(key, amount);
    if (!added)
    {
        it->second = std::min(it->second, amount);
    }
}

void SpawnDefinitions::SetGoalSpawnLimits(const LevelGoalsData& goals)
{
    m_goalSpawnLimits.clear();
    for (const LevelGoalsData::SingleGoal& goal : goals.Goals())
    {
        if (!goal.OnlySpawnGoalAmount())
        {
            continue;
        }
        if (goal.Target() == LevelGoalsData::GoalTarget::Matchable)
        {
            AddCap(ColourKey(goal.TargetId()), goal.Amount());
        }
        else if (goal.Target() == LevelGoalsData::GoalTarget::Spawnable)
        {
            AddCap(goal.TargetGuid(), goal.Amount());
        }
    }
}

int SpawnDefinitions::GoalSpawnLimit(const std::string& key) const
{
    auto it = m_goalSpawnLimits.find(key);
    return it == m_goalSpawnLimits.end() ? -1 : it->second;
}

bool SpawnDefinitions::CapReached(const std::string& key) const
{
    auto it = m_goalSpawnLimits.find(key);
    return it != m_goalSpawnLimits.end() && it->second <= 0;
}

// Units are charged only after CapReached said no, so a cap that starts at 2 goes 2, 1, 0 and
// stops; counting never takes it to the -1 that GoalSpawnLimit returns for an uncapped key.
void SpawnDefinitions::UseCap(const std::string& key)
{
    if (auto it = m_goalSpawnLimits.find(key); it != m_goalSpawnLimits.end())
    {
        --it->second;
    }
}

// Each run appends the event's rules to the stored ones, so a second run without a fresh SetData
// would list them twice. An unset eventSpawnSource adds nothing.
void SpawnDefinitions::BeforeStartLevel()
{
    SpawnDefinitionData& data = Data();
    const EventSpawnSource source = eventSpawnSource ? eventSpawnSource() : EventSpawnSource{};
    Vantu::Debug::Log(fmt::format("[SpawnDefinitions] EventSpawnDefinitions: {}, eventInfoShown: {}",
                                  source.definitions ? std::to_string(source.definitions->Spawnables().size()) : "null",
                                  source.eventInfoShown));
    if (source.definitions != nullptr && source.eventInfoShown)
    {
        for (const EventSpawnDefinitions::SpawnableDefinition& extra : source.definitions->Spawnables())
        {
            Vantu::Debug::Log("[SpawnDefinitions] Adding Event Spawnable: " + extra.spawnGuid);
            const SpawnableDefinition rule{extra.spawnIndex,     extra.spawnGuid,     extra.minTotalCount,
                                           extra.maxTotalCount,  extra.maxBatchCount, extra.spawnWeight,
                                           extra.additionalIndex};
            if (!AcceptsRule(rule))
            {
                continue;
            }
            data.spawnables.push_back(rule);
            // An amount below 1 means no cap. The cap belongs to the guid, so it also binds the
            // level's own rules for that template: a goal cap of 5 and an event cap of 3 leave 3
            // for all of them together.
            if (extra.cappedTotalCount >= 1)
            {
                AddCap(extra.spawnGuid, extra.cappedTotalCount);
            }
        }
    }

    // Colours named outright are marked first, over the whole list, so an open rule never takes a
    // colour that a later rule names.
    std::array<bool, COLOR_COUNT> taken{};
    for (const MatchableDefinition& rule : data.matchables)
    {
        if (rule.matchIndex >= 0 && rule.matchIndex < COLOR_COUNT)
        {
            taken[static_cast<std::size_t>(rule.matchIndex)] = true;
        }
    }
    // The cursor carries on from rule to rule: with colours 0 and 2 named, the first open rule
    // gets 1 and the next gets 3. Colours given out are not marked as taken, so with more open
    // rules than free colours the cursor wraps past 5 to 0 and they share.
    int cursor = 0;
    for (MatchableDefinition& rule : data.matchables)
    {
        if (rule.matchIndex >= 0)
        {
            continue;
        }
        for (int attempt = 0; attempt < COLOR_COUNT; ++attempt)
        {
            const int colour = cursor < COLOR_COUNT ? cursor : 0;
            cursor = colour + 1;
            if (!taken[static_cast<std::size_t>(colour)])
            {
                rule.matchIndex = colour;
                break;
            }
        }
        if (rule.matchIndex < 0)
        {
            // Balls without a colour could never be matched: the rule is switched off instead.
            Vantu::Debug::LogError(
                "[SpawnDefinitions] A colour rule written as -1 found no free colour; it spawns nothing", true);
            rule.minTotalCount = 0;
            rule.spawnWeight = 0;
        }
    }
}

// The pointer leads into m_templateKinds, whose nodes stay put as the map grows, so it remains
// valid while other kinds are looked up. An unlisted guid is not remembered and is asked again
// next time; a listed template that builds no spawnable is remembered as empty.
const Spawnable::SpawnableType* SpawnDefinitions::TemplateKind(const std::string& guid)
{
    if (auto it = m_templateKinds.find(guid); it != m_templateKinds.end())
    {
        return it->second ? &*it->second : nullptr;
    }
    // The registry's cache is shared with the placed objects' lookup, so the list itself is asked:
    // only templates listed as spawnables are.
    const PrefabManager* prefabs = prefabManager.Get();
    const PrefabManager::PrefabInfo* info = prefabs ? prefabs->GetSpawnablePrefabByGuid(guid) : nullptr;
    const engine::Template* prefab = info ? info->PrefabReference() : nullptr;
    if (prefab == nullptr)
    {
        return nullptr;
    }
    // Built once under an inactive holder: nothing of it wakes up, and it goes at once.
    engine::Runtime& runtime = GetRuntime();
    engine::GameObject& holder = runtime.CreateGameObject("SpawnKindProbe", &GetTransform());
    holder.SetActive(false);
    engine::GameObject& probe = runtime.Instantiate(*prefab, &holder.GetTransform());
    const Spawnable* spawnable = probe.GetComponent<Spawnable>();
    std::optional<Spawnable::SpawnableType> kind;
    if (spawnable != nullptr)
    {
        kind = dynamic_cast<const Matchable*>(spawnable) ? Spawnable::SpawnableType::Matchable : spawnable->Type();
    }
    runtime.DestroyImmediate(&holder);
    const std::optional<Spawnable::SpawnableType>& kept = m_templateKinds.emplace(guid, kind).first->second;
    return kept ? &*kept : nullptr;
}

int SpawnDefinitions::GetMatchableCountByIndex(const Spawnables& list, int index)
{
    return static_cast<int>(std::count_if(list.begin(), list.end(), [index](const engine::Ref<Spawnable>& entry) {
        const auto* ball = dynamic_cast<const Matchable*>(entry.Get());
        return ball != nullptr && ball->Index() == index;
    }));
}

int SpawnDefinitions::GetSpawnableCountByGuid(const Spawnables& list, const std::string& guid)
{
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&guid](const engine::Ref<Spawnable>& entry) {
        const Spawnable* spawnable = entry.Get();
        return spawnable != nullptr && !spawnable->PrefabGuid().empty() && spawnable->PrefabGuid() == guid;
    }));
}

int SpawnDefinitions::GetSpawnableCountByType(const Spawnables& list, Spawnable::SpawnableType type, int index,
                                              const std::string& guid)
{
    if (index < 0 && !guid.empty())
    {
        return GetSpawnableCountByGuid(list, guid);
    }
    return static_cast<int>(std::count_if(list.begin(), list.end(), [type, index](const engine::Ref<Spawnable>& entry) {
        const Spawnable* spawnable = entry.Get();
        return spawnable != nullptr && spawnable->Type() == type && (index < 0 || spawnable->Index() == index);
    }));
}

// Null entries in the list take up room too; SpawnableSpawner::OnUpdate removes them before it
// asks. With a total of 60 and 52 entries, 8 units are open, and a full or overfull board gives an
// empty batch. Caps are charged as the batch is made, not when its units appear.
SpawnDefinitions::SpawnBatch SpawnDefinitions::GetSpawnBatch(const Spawnables& currentSpawnables)
{
    SpawnBatch batch;
    int room = Data().totalAmount - static_cast<int>(currentSpawnables.size());
    FillMinimums(batch, room, currentSpawnables);
    if (room > 0)
    {
        FillWeighted(batch, room, currentSpawnables);
        batch.ShuffleSpawnUnits(GetRuntime().GetRandom());
    }
    return batch;
}

// Rules for other spawnables come before the colours, so they have the first claim on scarce room.
// The room left over goes back through the reference to the weighted fill.
void SpawnDefinitions::FillMinimums(SpawnBatch& batch, int& room, const Spawnables& current)
{
    SpawnDefinitionData& data = Data();
    for (const SpawnableDefinition& rule : data.spawnables)
    {
        if (room <= 0)
        {
            return;
        }
        if (rule.minTotalCount == 0)
        {
            continue;
        }
        const Spawnable::SpawnableType* kind = TemplateKind(rule.spawnGuid);
        if (kind == nullptr)
        {
            continue;
        }
        // Counted once, since adding to the batch leaves the board unchanged: a minimum of 4 with
        // 1 on the board asks for up to 3 more.
        const int onBoard = GetSpawnableCountByType(current, *kind, rule.additionalIndex, rule.spawnGuid);
        for (int i = 0; i < rule.minTotalCount - onBoard; ++i)
        {
            if (batch.TotalCount() >= room ||
                (rule.maxBatchCount != 0 && batch.GetSpawnableCount(rule.spawnGuid) > rule.maxBatchCount) ||
                CapReached(rule.spawnGuid))
            {
                break;
            }
            batch.AddSpawnUnit(rule.spawnGuid, rule.additionalIndex);
            --room;
            UseCap(rule.spawnGuid);
        }
    }
    for (const MatchableDefinition& rule : data.matchables)
    {
        if (room <= 0)
        {
            return;
        }
        if (rule.minTotalCount == 0)
        {
            continue;
        }
        const std::string key = ColourKey(rule.matchIndex);
        const int onBoard = GetMatchableCountByIndex(current, rule.matchIndex);
        for (int i = 0; i < rule.minTotalCount - onBoard; ++i)
        {
            if (batch.TotalCount() >= room ||
                (rule.maxBatchCount != 0 && batch.GetMatchableCount(rule.matchIndex) > rule.maxBatchCount) ||
                CapReached(key))
            {
                break;
            }
            batch.AddMatchUnit(rule.matchIndex, rule.chained, rule.magic);
            --room;
            UseCap(key);
        }
    }
}

bool SpawnDefinitions::MayAdd(const SpawnableDefinition& rule, const SpawnBatch& batch, const Spawnables& current)
{
    const int inBatch = batch.GetSpawnableCount(rule.spawnGuid);
    if ((rule.maxBatchCount > 0 && inBatch >= rule.maxBatchCount) || CapReached(rule.spawnGuid))
    {
        return false;
    }
    if (rule.maxTotalCount == 0)
    {
        return true;
    }
    // The empty guid makes the board count go by kind, and by Index unless the rule's additional
    // index is negative, while the batch count goes by guid. With a maximum of 3, 1 unit in the
    // batch and 2 counted on the board refuse another.
    const Spawnable::SpawnableType* kind = TemplateKind(rule.spawnGuid);
    return kind != nullptr &&
           inBatch + GetSpawnableCountByType(current, *kind, rule.additionalIndex, std::string()) < rule.maxTotalCount;
}

bool SpawnDefinitions::MayAdd(const MatchableDefinition& rule, const SpawnBatch& batch, const Spawnables& current)
{
    const int inBatch = batch.GetMatchableCount(rule.matchIndex);
    if ((rule.maxBatchCount > 0 && inBatch >= rule.maxBatchCount) || CapReached(ColourKey(rule.matchIndex)))
    {
        return false;
    }
    return rule.maxTotalCount == 0 || inBatch + GetMatchableCountByIndex(current, rule.matchIndex) < rule.maxTotalCount;
}

void SpawnDefinitions::FillWeighted(SpawnBatch& batch, int room, const Spawnables& current)
{
    SpawnDefinitionData& data = Data();
    // Rules of weight 0 or less are never drawn, so only positive weights make up the total; summed
    // in 64 bits, since an event's rules come on top of the level's.
    int64_t total = 0;
    for (const SpawnableDefinition& rule : data.spawnables)
    {
        total += std::max(0, rule.spawnWeight);
    }
    for (const MatchableDefinition& rule : data.matchables)
    {
        total += std::max(0, rule.spawnWeight);
    }
    if (total <= 0)
    {
        return;
    }
    // The draw is made in int, so a larger total is cut to INT32_MAX; rules lying beyond the cut
    // are reached only when an earlier rule passes the draw on.
    const int drawRange = static_cast<int>(std::min<int64_t>(total, INT32_MAX));
    // With 4 colour rules and 2 spawnable rules a unit gets 300 tries. If they all fail, its place
    // stays empty and the batch is shorter, so the loop also ends when every rule is at its limit.
    const int64_t tries =
        int64_t{TRIES_PER_RULE} * static_cast<int64_t>(data.matchables.size() + data.spawnables.size());
    engine::Random& random = GetRuntime().GetRandom();
    for (int unit = 0; unit < room; ++unit)
    {
        for (int64_t attempt = 0; attempt < tries; ++attempt)
        {
            // The draw shrinks by each weight passed: with weights 10, 30 and 60 a draw of 25
            // leaves 15 after the first rule and hits the second. If that one is refused, 15 - 30
            // gives -15, and the next allowed rule takes it.
            int64_t g = random.Range(0, drawRange);
            // Spawnable rules first, then colours; a drawn rule that may not be added passes the draw
            // on to the next rule of positive weight.
            auto walk = [&g, &batch, &current, this](const auto& rules, const auto& add) {
                for (const auto& rule : rules)
                {
                    const int64_t w = rule.spawnWeight;
                    if (w <= 0)
                    {
                        continue;
                    }
                    if (g < w && MayAdd(rule, batch, current))
                    {
                        add(rule);
                        return true;
                    }
                    g -= w;
                }
                return false;
            };
            // Both walks share g, so what the spawnable rules leave over carries on into the
            // colour rules; the second walk is skipped once the first has added a unit.
            const bool added = walk(data.spawnables,
                                    [&batch, this](const SpawnableDefinition& rule) {
                                        batch.AddSpawnUnit(rule.spawnGuid, rule.additionalIndex);
                                        UseCap(rule.spawnGuid);
                                    }) ||
                               walk(data.matchables, [&batch, this](const MatchableDefinition& rule) {
                                   batch.AddMatchUnit(rule.matchIndex, rule.chained, rule.magic);
                                   UseCap(ColourKey(rule.matchIndex));
                               });
            if (added)
            {
                break;
            }
        }
    }
}

} // namespace VurOzaCore
