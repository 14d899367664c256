#pragma once

#include <cstdint>

namespace Vantu::Math
{

/// The plane a flat shape lies in.
enum class AxisSpace : int32_t
{
    XY = 0,
    XZ = 1,
    YZ = 2,
};

} // namespace Vantu::Math
