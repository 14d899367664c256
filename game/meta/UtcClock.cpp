/*
 * Reads the system clock, which can jump when the device's time is changed.
 */
#include "meta/UtcClock.h"

#include <chrono>

namespace TamselMeta
{

std::int64_t DeviceUtcMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace TamselMeta
