#pragma once

#include <chrono>

namespace engine
{

/// The source of real time for a Runtime, in seconds from an arbitrary origin.
class Clock
{
public:
    virtual ~Clock() = default;
    /// The current reading in seconds; never decreases.
    virtual double Now() const = 0;
};

/// A clock that moves only when told: tests and headless runs (Runtime::Step advances it).
class ManualClock final : public Clock
{
public:
    double Now() const override { return m_now; }
    /// Moves the clock forward; negative amounts are ignored.
    void Advance(double seconds)
    {
        if (seconds > 0.0)
        {
            m_now += seconds;
        }
    }

private:
    double m_now = 0.0;
};

/// The process's monotonic clock: the window.
class RealClock final : public Clock
{
public:
    double Now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_origin).count();
    }

private:
    std::chrono::steady_clock::time_point m_origin = std::chrono::steady_clock::now();
};

} // namespace engine
