#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/EngineServer.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine
{
class Runtime;
struct Template;
} // namespace engine

namespace VurOzaCore
{

class ILevelRoot;
class Matchable;
class InGameFlyerManager;

/// Queues paint throws so that each chooses its balls after the earlier ones have marked theirs: a
/// throw runs the frame after it was asked for, in the order asked. Throws hold weak handles; one
/// whose level is gone is dropped.
class PaintSystem : public engine::EngineServer
{
public:
    struct Throw
    {
        engine::InterfaceRef<ILevelRoot> level;
        /// The flyer template; without one (or without the level's flyer manager) the paint lands at once.
        const engine::Template* flyerPrefab = nullptr;
        int matchIndex = 0;
        engine::Vector3 start;
        int amount = 1;
        float duration = 0.5f;
        std::function<void()> onDone;
    };

    explicit PaintSystem(engine::Runtime& runtime) : m_runtime(runtime) {}
    /// The run's paint queue, made on first use.
    static PaintSystem& Of(engine::Runtime& runtime);

    void Splatter(Throw paint);
    /// Drops every pending throw (a level starts).
    void Clear() { m_queue.clear(); }
    std::size_t Pending() const { return m_queue.size(); }

    /// Up to amount visible, unchained, unselected balls of another colour than paintIndex, in random order.
    std::vector<Matchable*> GetAffectedMatchables(int paintIndex, int amount, ILevelRoot& level) const;
    /// A random colour of the level's ball rules; 0 without rules.
    static int RandomLevelColour(engine::Runtime& runtime, ILevelRoot& level);

    void OnUpdate() override;

private:
    void Run(Throw& paint);
    static void Land(engine::Ref<Matchable> ball, int matchIndex);

    struct Queued
    {
        Throw paint;
        int frame = 0;
    };

    engine::Runtime& m_runtime;
    std::deque<Queued> m_queue;
    std::vector<std::pair<engine::Ref<Matchable>, int>> m_landings;
};

} // namespace VurOzaCore
