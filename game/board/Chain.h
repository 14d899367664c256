#pragma once

#include "level/data/ChainData.h"

namespace VurOzaCore
{

/// A chain between two anchored objects. Only its level-file record so far.
class Chain
{
public:
    using ChainData = VurOzaCore::ChainData;
};

} // namespace VurOzaCore
