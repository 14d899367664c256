#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/balls/SpawnDefinitions.h"
#include "board/balls/Spawnable.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Physics2D.h"
#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

class ILevelReferencer;
class ILevelRoot;
class Matchable;

/// The board spawner on the level root. While automatic spawning is on it starts a batch from the
/// spawn rules whenever the board holds fewer spawnables than the level's total, spawns its units
/// one after another at the spawn point with a push along the spawn direction (at most one per
/// 0.02 s of game time on average), and returns one fallen object per frame to the spawn point. It
/// keeps the live list every board service walks and the table of the six ball colours.
class SpawnableSpawner : public Vantu::MonoBehaviour
{
public:
    /// One colour of the table.
    struct MatchableInfo
    {
        std::string name;
        engine::Color color;
    };

    static constexpr int MATCHABLE_COLOR_COUNT = 6;
    static const std::array<MatchableInfo, MATCHABLE_COLOR_COUNT> MatchableInfos;
    static const MatchableInfo RandomMatchableInfo;
    static constexpr float SPAWN_FORCE = 100.0f;
    /// A board whose bodies all stay this slow for half a second is put to sleep; the stability
    /// query that gates moves reads the same rest state.
    static constexpr engine::Physics2D::SleepSettings BOARD_SLEEP{0.05f, 8.0f, 0.5f};
    /// Largest sideways and downward jitter of the spawn direction.
    static constexpr float SPAWN_DIRECTION_JITTER = 0.01f;

    /// Gap between two spawned units, and between a batch start and the next automatic batch.
    float m_spawnCooldown = 0.02f;

    /// Switches automatic refilling on (joins the update phase) or off (leaves it); the same value
    /// again changes nothing.
    void SetAutoSpawning(bool enableAutoSpawning);
    bool IsAutoSpawning() const { return m_autoSpawning; }
    /// A batch is being spawned.
    bool IsSpawning() const { return m_spawning; }

    /// The live spawnables in spawn order (destroyed ones read null until removed).
    const std::vector<engine::Ref<Spawnable>>& Spawnables() const { return m_spawnables; }
    /// Appends a pre-placed object to the live list.
    void AddLevelObjectSpawnable(Spawnable& spawnable);
    /// Returns the object to its pool and drops it from the live list.
    void DestroySpawnable(Spawnable& spawnable);

    /// The number of colours in this level's table.
    int MatchableColorCount() const { return static_cast<int>(m_randomizedMatchableInfos.size()); }
    /// The table's colour; magenta outside the table.
    engine::Color GetMatchableColor(int index) const;
    /// The table's name; "NULL" outside the table.
    std::string GetMatchableName(int index) const;

    /// Starts a batch now from the spawn rules over the live list.
    void SpawnNewBatch();
    /// A batch now, then doneCallback (when given) once it has spawned and 1 s more has passed.
    void SpawnBalls(std::function<void()> doneCallback);
    /// A ball object from the pool of the ball template (placed by the caller); null without one.
    engine::GameObject* CreateMatchable();
    /// The balls of a colour in the live list (chained or not), in list order.
    std::vector<Matchable*> GetMatchablesByIndex(int matchableIndex) const;

    /// Neighbours closer than this (local distance inside the play area) count for GetRandomMatchable.
    static constexpr float NEIGHBOUR_DISTANCE = 0.75f;
    /// The most neighbours GetRandomMatchable first asks for more than; it lowers the bar to 0.
    static constexpr int NEIGHBOUR_THRESHOLD = 4;

    /// A random ball of the live list, the best surrounded first: for a bar of 4, 3, 2, 1, 0 it walks
    /// the balls from a random start (the start itself not examined) and takes the first with more
    /// neighbours than the bar. Null without balls or when every ball is alone.
    Matchable* GetRandomMatchable();
    /// The unchained balls of matchables other than matchable closer than NEIGHBOUR_DISTANCE to it.
    static int GetNeighbourMatchableCount(const Matchable& matchable, const std::vector<Matchable*>& matchables);
    /// Turns a random ball (GetRandomMatchable) into an instance of prefab: the ball counts for the
    /// goals, goes back to its pool, and the instance takes its place as a level object in the play
    /// area. Without such a ball the instance comes at the spawn point. Null when nothing was made.
    engine::GameObject* ReplaceRandomMatchableWithPrefab(const engine::Template& prefab);
    /// An instance of prefab from its pool at the spawn point with the spawn force, registered as a
    /// level object (not on the live list); null when nothing was made.
    engine::GameObject* InstantiatePrefabAtSpawnPosition(const engine::Template& prefab);
    /// Reports one ball as blasted at its position, so that the goals collect it.
    void SendSingleMatchableMatchEventForCollection(Matchable& matchable);

    /// The level root found at creation, or null.
    ILevelRoot* GetVurOzaLevel() const { return m_vurOzaLevel.Get(); }
    /// The level's current spawn position; the default spawn point without a level root.
    engine::Vector3 GetSpawnPosition() const;
    /// The level's spawn direction with a little random jitter to the side and down.
    engine::Vector3 GetSpawnDirection() const;
    /// Stops the object and pushes it along the spawn direction in the next physics step.
    void ApplySpawnForce(engine::GameObject* object) const;
    /// After the camera's preview, moves an out-of-bounds object to the spawn position with the
    /// spawn force and answers true; otherwise does nothing and answers false.
    bool TryMoveGameObjectToPlayArea(engine::GameObject& object);
    /// How many objects TryMoveGameObjectToPlayArea brought back from below the play area.
    int FellOutCount() const { return m_fellOut; }
    /// The lowest y of the spawnables that are not pre-placed, never above 0; pre-placed ones in
    /// view lose their mark (and count from the next call).
    float GetLowestSpawnablePosition();
    /// Only the marking half of GetLowestSpawnablePosition: pre-placed ones in view lose their mark.
    /// For a camera with no waypoint further down, which has no use for the lowest position.
    void RevealPrePlacedInView();

protected:
    void OnAwake() override;
    void OnUpdate() override;

private:
    /// A pre-placed object in view loses its mark.
    static void RevealIfInView(Spawnable& spawnable);
    /// The level root's spawn rules, or null.
    SpawnDefinitions* SpawnRules() const;
    engine::Routine SpawnBatchRoutine(SpawnDefinitions::SpawnBatch batch);
    engine::Routine SpawnBallsRoutine(std::function<void()> doneCallback);
    /// Places one unit; null when its template is missing (logged).
    Spawnable* SpawnUnit(const SpawnDefinitions::SpawnUnit& unit);
    /// What a spawned object is made of, looked up on its first spawn (pooled objects keep their
    /// components from one use to the next).
    struct UnitParts
    {
        engine::Ref<Spawnable> spawnable;
        std::vector<engine::InterfaceRef<ILevelReferencer>> referencers;
    };
    const UnitParts& PartsOf(engine::GameObject& object);

    engine::InterfaceRef<ILevelRoot> m_vurOzaLevel;
    std::vector<engine::Ref<Spawnable>> m_spawnables;
    std::vector<MatchableInfo> m_randomizedMatchableInfos;
    float m_nextSpawnTime = 0.0f;
    bool m_spawning = false;
    bool m_autoSpawning = false;
    int m_fellOut = 0;
    // Moves on whenever the list gains or loses an entry.
    std::uint64_t m_listVersion = 0;
    /// The lowest position as last found, kept while the list and the physics world stay as they
    /// were (only when every entry had its body in the world and none was pre-placed).
    struct LowestFound
    {
        bool valid = false;
        std::uint64_t worldChanges = 0;
        std::uint64_t listVersion = 0;
        float lowest = 0.0f;
    };
    LowestFound m_lowestFound;
    /// The list version at which a walk found no pre-placed entry (objects are marked pre-placed
    /// only before they join the list, so none comes while the list stays).
    std::optional<std::uint64_t> m_noPrePlacedAt;
    std::unordered_map<int, UnitParts> m_unitParts;
};

} // namespace VurOzaCore
