#pragma once

#include "level/data/RescueAreaData.h"

namespace VurOzaCore
{

/// An area that counts the objects reaching it. Only its level-file record so far.
class RescueArea
{
public:
    using RescueAreaData = VurOzaCore::RescueAreaData;
};

} // namespace VurOzaCore
