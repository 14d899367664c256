#pragma once

#include "level/data/DynamicPlatformData.h"

namespace VurOzaCore
{

/// A moving platform. Only the types of its level-file record so far.
class DynamicPlatform
{
public:
    using Triggers = DynamicPlatformData::Triggers;
    using Waypoint = DynamicPlatformData::Waypoint;
};

} // namespace VurOzaCore
