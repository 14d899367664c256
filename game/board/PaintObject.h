#pragma once

#include "level/data/PaintObjectData.h"

namespace VurOzaCore
{

/// A board object that paints balls in its colour. Only its level-file record so far.
class PaintObject
{
public:
    using PaintObjectData = VurOzaCore::PaintObjectData;
};

} // namespace VurOzaCore
