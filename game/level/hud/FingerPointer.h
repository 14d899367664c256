#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

struct BoosterActivated;
struct MatchablesMatched;
class VurOzaLevel;

/// The hint finger: after m_fingerFrequency idle seconds (and every m_fingerFrequency seconds while
/// the player stays idle) it points at a booster, else at a ball of the largest group, for
/// SHOW_SECONDS. A tap, a match, a booster or the ball it points at moving away hides it at once.
class FingerPointer : public Vantu::MonoBehaviour
{
public:
    /// Seconds from the start of play (once the goals popup has closed) to the first hint.
    static constexpr float FIRST_HINT_DELAY = 2.0f;
    /// How long one hint shows (its tap animation, twice).
    static constexpr float SHOW_SECONDS = 2.4f;
    /// Seconds of one press of the finger.
    static constexpr float TAP_PERIOD = 1.2f;
    /// How far the pointed object may move before the hint is stale.
    static constexpr float MOVED_DISTANCE = 0.25f;

    float m_fingerFrequency = 10.0f;
    /// The game parameter that switches the hint finger on; set by content from the game parameters.
    bool useTutorialFinger = true;
    Vantu::GameEventListener matchablesMatchedListener;
    Vantu::GameEventListener boosterActivatedListener;
    engine::Ref<VurOzaLevel> m_vurOzaLevel;

    void MatchablesMatched(VurOzaCore::MatchablesMatched* data);
    void BoosterActivated(VurOzaCore::BoosterActivated* data);
    void ResetTimer() { m_timer = 0.0f; }
    /// A random booster's position, else a random ball of the largest group; (0, 0) for an empty board.
    engine::Vector2 FindFingerPosition();
    float Timer() const { return m_timer; }
    /// Hints shown so far.
    int HintCount() const { return m_hints; }
    /// Whether a hint shows now.
    bool IsShowing() const { return m_showing; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Routine PointerRoutine();
    /// The object FindFingerPosition points at (null for an empty board).
    engine::GameObject* FindFingerTarget();
    void Show(engine::GameObject* target);
    void Hide();
    /// The tap animation while showing; hides when the time is up or the hint went stale.
    void Animate(float deltaTime);
    void SetChildrenActive(bool active);

    float m_timer = 0.0f;
    int m_hints = 0;
    bool m_showing = false;
    float m_shownFor = 0.0f;
    engine::Ref<engine::GameObject> m_target;
    engine::Vector3 m_targetAt;
    engine::Vector3 m_restScale{1.0f, 1.0f, 1.0f};
};

} // namespace VurOzaCore
