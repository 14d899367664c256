#pragma once

#include "level/data/DestroyableData.h"

namespace VurOzaCore
{

/// A board object that matches or blasts destroy. Only its level-file record so far.
class Destroyable
{
public:
    using DestroyableData = VurOzaCore::DestroyableData;
};

} // namespace VurOzaCore
