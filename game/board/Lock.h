#pragma once

#include "level/data/LockData.h"

namespace VurOzaCore
{

/// A lock on the board. Only its level-file record so far.
class Lock
{
public:
    using LockData = VurOzaCore::LockData;
};

} // namespace VurOzaCore
