#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/balls/Spawnable.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "framework/events/GameEventListener.h"
#include "level/data/SpawnDefinitionData.h"

namespace VurOzaCore
{

class EventSpawnDefinitions;
class LevelGoalsData;
class PrefabManager;

/// A level's spawn rules and the batches made from them: first the minimums the board lacks, then a
/// weighted random fill, then the batch is shuffled. Goals that only spawn their amount, and capped
/// event spawnables, cap how many units of their target ever go into batches. Every draw uses the
/// runtime's random generator.
class SpawnDefinitions : public engine::Component
{
public:
    /// Colours of the spawner's colour table.
    static constexpr int COLOR_COUNT = 6;
    /// Weighted-fill attempts per unit and rule.
    static constexpr int TRIES_PER_RULE = 50;

    using MatchableDefinition = VurOzaCore::MatchableDefinition;
    using SpawnableDefinition = VurOzaCore::SpawnableDefinition;
    using SpawnDefinitionData = VurOzaCore::SpawnDefinitionData;

    /// One thing to spawn: a ball (Index its colour, AdditionalIndex the chained/magic encoding) or
    /// another spawnable (its guid, with the rule's additional index as Index and AdditionalIndex).
    struct SpawnUnit
    {
        bool Matchable = false;
        int Index = 0;
        std::string Guid;
        int AdditionalIndex = 0;
    };

    /// The units of one batch in spawn order, with the colours and guids in the order added.
    struct SpawnBatch
    {
        std::vector<SpawnUnit> spawnUnits;
        std::vector<int> matchableIndeces;
        std::vector<std::string> otherPrefabs;

        void AddSpawnUnit(const std::string& guid, int additionalIndex);
        void AddMatchUnit(int matchableIndex, bool isChained, bool isMagic);
        int TotalCount() const { return static_cast<int>(matchableIndeces.size() + otherPrefabs.size()); }
        /// Other units of the guid.
        int GetSpawnableCount(const std::string& guid) const;
        /// Ball units of the colour; never counts a negative colour.
        int GetMatchableCount(int index) const;
        /// Shuffles the spawn order (a swap with a random place for each unit).
        void ShuffleSpawnUnits(engine::Random& random);
    };

    /// What a running event adds to a level: its extra spawnables (null for none) and whether the
    /// player has seen the event's information.
    struct EventSpawnSource
    {
        const EventSpawnDefinitions* definitions = nullptr;
        bool eventInfoShown = false;
    };

    // Wired by content; may be null.
    engine::Ref<PrefabManager> prefabManager;
    /// Bound to the level's before-start channel: runs BeforeStartLevel.
    Vantu::GameEventListener beforeStartLevelListener;
    /// Asked before the level starts for the participating event's extra spawnables; unset when no
    /// event manager runs.
    std::function<EventSpawnSource()> eventSpawnSource;

    /// The rules (an empty record is made on first read).
    SpawnDefinitionData& Data();
    /// Takes the rules; a rule for another spawnable whose template is not a listed spawnable, or is a
    /// ball, is refused with a logged error and the level plays without it.
    void SetData(const SpawnDefinitionData& data);
    /// Drops the rules (the level was cleared).
    void ClearData() { m_spawnData.reset(); }
    bool HasData() const { return m_spawnData != nullptr; }

    /// Replaces the caps with the goals that only spawn their amount (colour or template guid).
    void SetGoalSpawnLimits(const LevelGoalsData& goals);
    /// Once before play: adds a running event's spawnables and caps (when its information was
    /// shown) and gives rules written as -1 the next colour no rule names.
    void BeforeStartLevel();
    /// The next batch for a board holding currentSpawnables.
    SpawnBatch GetSpawnBatch(const std::vector<engine::Ref<Spawnable>>& currentSpawnables);
    /// Whether the key is capped.
    bool IsLimitedToGoalAmount(const std::string& key) const { return m_goalSpawnLimits.contains(key); }
    /// Units the key may still put into batches; -1 when uncapped.
    int GoalSpawnLimit(const std::string& key) const;

    /// Live objects carrying a ball of the colour (chained or not).
    static int GetMatchableCountByIndex(const std::vector<engine::Ref<Spawnable>>& list, int index);
    /// Live objects whose non-empty template guid is guid.
    static int GetSpawnableCountByGuid(const std::vector<engine::Ref<Spawnable>>& list, const std::string& guid);
    /// By guid when index < 0 and guid is set; else objects of the kind with that Index (any Index
    /// when index < 0).
    static int GetSpawnableCountByType(const std::vector<engine::Ref<Spawnable>>& list, Spawnable::SpawnableType type,
                                       int index, const std::string& guid);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The kind of the spawnable a listed spawnable template builds (Matchable for a ball); null when
    /// the guid names no listed template or its object is no spawnable.
    const Spawnable::SpawnableType* TemplateKind(const std::string& guid);
    bool AcceptsRule(const SpawnableDefinition& rule);
    void AddCap(const std::string& key, int amount);
    /// Whether the key is capped at 0 or less.
    bool CapReached(const std::string& key) const;
    void UseCap(const std::string& key);
    void FillMinimums(SpawnBatch& batch, int& room, const std::vector<engine::Ref<Spawnable>>& current);
    void FillWeighted(SpawnBatch& batch, int room, const std::vector<engine::Ref<Spawnable>>& current);
    bool MayAdd(const SpawnableDefinition& rule, const SpawnBatch& batch,
                const std::vector<engine::Ref<Spawnable>>& current);
    bool MayAdd(const MatchableDefinition& rule, const SpawnBatch& batch,
                const std::vector<engine::Ref<Spawnable>>& current);

    std::unique_ptr<SpawnDefinitionData> m_spawnData;
    std::map<std::string, int> m_goalSpawnLimits;
    std::map<std::string, std::optional<Spawnable::SpawnableType>> m_templateKinds;
};

} // namespace VurOzaCore
