#include "StandInClock.h"

#include <atomic>
#include <chrono>

namespace ravovid
{
namespace
{
struct ClockState
{
    std::atomic<bool> manual{false};
    std::atomic<std::int64_t> millis{0};
};

ClockState& State()
{
    static ClockState state;
    return state;
}

std::int64_t SystemMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

std::int64_t StandInClock::NowMillis()
{
    ClockState& state = State();
    return state.manual ? state.millis.load() : SystemMillis();
}

void StandInClock::Set(std::int64_t utcMillis)
{
    State().millis = utcMillis;
    State().manual = true;
}

void StandInClock::Advance(std::int64_t millis)
{
    Set(NowMillis() + millis);
}

void StandInClock::UseSystemClock()
{
    State().manual = false;
}

} // namespace ravovid
