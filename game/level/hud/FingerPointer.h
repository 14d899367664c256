#pragma once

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
/// the player stays idle) it points at a booster, else at a ball of the largest group.
class FingerPointer : public Vantu::MonoBehaviour
{
public:
    /// Seconds from the start of play (once the goals popup has closed) to the first hint.
    static constexpr float FIRST_HINT_DELAY = 2.0f;

    float m_fingerFrequency = 10.0f;
    /// The game parameter that switches the hint finger on.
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

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Routine PointerRoutine();

    float m_timer = 0.0f;
    int m_hints = 0;
};

} // namespace VurOzaCore
