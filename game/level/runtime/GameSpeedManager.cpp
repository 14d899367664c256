/*
 * Ramps the engine's time scale down to zero and back up by sampling a curve against real time,
 * scaling the physics step along with it. Pause and resume requests start coroutines that share
 * one state value: a request made during the opposite ramp waits frame by frame until that ramp
 * has finished.
 */
#include "level/runtime/GameSpeedManager.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "framework/routines/Coroutines.h"

namespace VurOzaCore
{
namespace
{
engine::AnimationCurve CurveOf(const engine::Ref<Vantu::AnimationCurveVariable>& variable)
{
    return variable ? variable->CurrentValue() : engine::AnimationCurve();
}

float CurveLength(const engine::AnimationCurve& curve)
{
    return curve.Length() == 0 ? 0.0f : curve.Keys().back().time;
}
} // namespace

void GameSpeedManager::OnEnable()
{
    m_state = SpeedState::Running;
    // A resume restores this step, so it has to be read while the clock runs at normal speed.
    m_fixedDeltaTime = GetRuntime().GetTime().FixedDeltaTime();
}

std::string GameSpeedManager::GetSpeedStateName() const
{
    static constexpr const char* NAMES[] = {"Running", "Pausing", "Paused", "Resuming"};
    return NAMES[static_cast<int>(m_state)];
}

void GameSpeedManager::PauseGame()
{
    if (m_state == SpeedState::Pausing || m_state == SpeedState::Paused)
    {
        return;
    }
    Vantu::Coroutines::Run(StartPausingGame());
}

void GameSpeedManager::ResumeGame()
{
    if (m_state == SpeedState::Running || m_state == SpeedState::Resuming)
    {
        return;
    }
    Vantu::Coroutines::Run(StartResumingGame());
}

engine::Routine GameSpeedManager::StartPausingGame()
{
    while (m_state != SpeedState::Running)
    {
        co_await engine::NextFrame{};
    }
    m_state = SpeedState::Pausing;
    co_await LerpTime(CurveOf(SlowDown), m_fixedDeltaTime, STANDSTILL_FIXED_DELTA_TIME);
    GetRuntime().GetTime().SetTimeScale(0.0f);
    m_state = SpeedState::Paused;
}

engine::Routine GameSpeedManager::StartResumingGame()
{
    while (m_state != SpeedState::Paused)
    {
        co_await engine::NextFrame{};
    }
    m_state = SpeedState::Resuming;
    co_await LerpTime(CurveOf(SpeedUp), m_fixedDeltaTime, STANDSTILL_FIXED_DELTA_TIME);
    engine::Time& time = GetRuntime().GetTime();
    // The last sample may miss the curve's end, so the exact normal values are set before the
    // state reports Running.
    time.SetTimeScale(1.0f);
    time.SetFixedDeltaTime(m_fixedDeltaTime);
    m_state = SpeedState::Running;
}

engine::Routine GameSpeedManager::LerpTime(engine::AnimationCurve curve, float fullStep, float standstillStep)
{
    engine::Time& time = GetRuntime().GetTime();
    const double start = time.RealtimeSinceStartupAsDouble();
    const float length = CurveLength(curve);
    // A missing or empty curve has length 0, so the loop is skipped and the caller switches speed
    // at once.
    while (time.RealtimeSinceStartupAsDouble() - start < length)
    {
        co_await engine::WaitForEndOfFrame{};
        const float elapsed = static_cast<float>(time.RealtimeSinceStartupAsDouble() - start);
        const float value = std::max(0.0f, curve.Evaluate(elapsed));
        time.SetTimeScale(value);
        // With steps of 0.02 and 0.002, a value of 0.5 gives 0.002 + 0.018 * 0.5 = 0.011; the
        // clamp keeps a curve that overshoots 1 from lengthening the step.
        time.SetFixedDeltaTime(standstillStep + (fullStep - standstillStep) * std::clamp(value, 0.0f, 1.0f));
    }
}

} // namespace VurOzaCore
