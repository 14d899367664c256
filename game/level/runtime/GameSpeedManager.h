#pragma once

#include "board/IGameSpeed.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/kernel/Variable.h"

namespace VurOzaCore
{

/// Slows the whole game to a standstill and back along configured curves (time scale over real
/// seconds) for a dramatic moment. Works on the engine's time scale and physics step, so scaled
/// work slows with it while real-time work does not. A shared asset; its routines run on the
/// game-scope runner.
class GameSpeedManager : public engine::Asset, public IGameSpeed
{
public:
    enum class SpeedState : int
    {
        Running = 0,
        Pausing = 1,
        Paused = 2,
        Resuming = 3,
    };

    /// The physics step at a standstill.
    static constexpr float STANDSTILL_FIXED_DELTA_TIME = 0.002f;

    // Wired by content; may be null.
    /// Time scale over real seconds while pausing (from 1 to 0) and resuming (from 0 to 1).
    engine::Ref<Vantu::AnimationCurveVariable> SlowDown;
    engine::Ref<Vantu::AnimationCurveVariable> SpeedUp;

    SpeedState State() const { return m_state; }
    void SetState(SpeedState state) { m_state = state; }
    /// Starts slowing down unless already pausing or paused (waits for a resume under way).
    void PauseGame() override;
    /// Starts speeding up unless already running or resuming (waits for a pause under way).
    void ResumeGame() override;
    bool IsGamePaused() const override { return m_state == SpeedState::Paused; }
    std::string GetSpeedStateName() const override;

    /// Running, with the current physics step as the normal one.
    void OnEnable() override;

private:
    engine::Routine StartPausingGame();
    engine::Routine StartResumingGame();
    /// Drives the time scale and physics step along curve on real time until its last key.
    engine::Routine LerpTime(engine::AnimationCurve curve, float fullStep, float standstillStep);

    SpeedState m_state = SpeedState::Running;
    float m_fixedDeltaTime = 0.02f;
};

} // namespace VurOzaCore
