#pragma once

#include <cstdint>

namespace ravovid
{

/// The stand-in backend's clock: UTC milliseconds since the epoch. It follows the system clock until
/// the test-control table sets it; from then on it is manual and moves only when told. Token expiry,
/// network time and delayed outcomes all read it.
class StandInClock
{
public:
    static std::int64_t NowMillis();
    /// Makes the clock manual at the instant.
    static void Set(std::int64_t utcMillis);
    /// Moves a manual clock on (a running one starts being manual at now + millis).
    static void Advance(std::int64_t millis);
    /// Back to the system clock.
    static void UseSystemClock();
};

} // namespace ravovid
