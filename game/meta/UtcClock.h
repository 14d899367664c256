#pragma once

#include <cstdint>
#include <functional>

namespace TamselMeta
{

/// A source of UTC milliseconds since 1970-01-01; tests inject a manual one.
using UtcClock = std::function<std::int64_t()>;

/// The device's UTC clock.
std::int64_t DeviceUtcMillis();

} // namespace TamselMeta
