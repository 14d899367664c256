#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/SingletonMonoBehaviour.h"

namespace Vantu::Managers
{

/// Named, hierarchical, pausable clocks under the root "Default". A clock's delta is the engine's
/// scaled frame delta times the time scales up its parent chain, and 0 while it or an ancestor is
/// paused. The clocks tick before every other registered component.
class TimeManager final : public SingletonMonoBehaviour<TimeManager, SingletonScopeGame>
{
public:
    class Clock
    {
    public:
        Clock(std::string name, std::shared_ptr<Clock> parent);

        const std::string& Name() const { return m_name; }
        const Clock* Parent() const { return m_parent.get(); }
        /// This frame's delta in seconds.
        float Dt() const { return m_dt; }
        /// The sum of all deltas since the clock was made.
        float Time() const { return m_time; }
        float TimeScale() const { return m_timeScale; }
        /// Takes effect from the next tick.
        void SetTimeScale(float timeScale) { m_timeScale = timeScale; }
        bool IsPaused() const { return m_isPaused; }
        /// Takes effect from the next tick; children stand still too.
        void SetIsPaused(bool isPaused) { m_isPaused = isPaused; }
        /// The product of the time scales up the chain, or 0 with isPaused set when the clock or an
        /// ancestor is paused.
        float GetCumulativeTimeScale(bool& isPaused) const;
        /// "<name> - Paused: True|False - Time scale: <scale>", as the state dumps write it.
        std::string Describe() const;
        /// Advances by one frame of the given delta.
        void Tick(float frameDelta);

    private:
        std::string m_name;
        std::shared_ptr<Clock> m_parent;
        float m_dt = 0.0f;
        float m_time = 0.0f;
        float m_timeScale = 1.0f;
        bool m_isPaused = false;
    };

    /// The root clock "Default".
    const std::shared_ptr<Clock>& DefaultClock() const { return m_defaultClock; }
    /// Every clock, in creation order.
    const std::vector<std::shared_ptr<Clock>>& Clocks() const { return m_clocks; }
    /// Makes a clock (time scale 1, running) under parent (null: another root).
    std::shared_ptr<Clock> NewClock(std::string name, std::shared_ptr<Clock> parent);
    /// Logs one line per clock as one message.
    void PrintState() const;

protected:
    void OnAwake() override;
    void OnUpdate() override;

private:
    std::vector<std::shared_ptr<Clock>> m_clocks;
    std::shared_ptr<Clock> m_defaultClock;
};

} // namespace Vantu::Managers
