#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EngineServer.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine
{
class GameObject;
class Runtime;
class Sprite;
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
        /// Shown on the flyer's sprite renderer at departure; may be null.
        std::shared_ptr<engine::Sprite> flySprite;
        /// The flyer's trail runs from this colour to black, fading out; none leaves the trail as it is.
        std::optional<engine::Color> flyColor;
        std::function<void()> onDone;
    };

    /// Game seconds a landed flyer stays (hidden) before it goes back to its pool.
    static constexpr float FLYER_DISPOSE_DELAY = 0.3f;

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
    /// The flyer's look at departure: the throw's sprite and trail colour (each when given).
    static void Dress(engine::GameObject& flyer, const std::shared_ptr<engine::Sprite>& sprite,
                      std::optional<engine::Color> trailColor);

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
