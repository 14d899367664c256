#pragma once

#include "level/data/PortalData.h"

namespace VurOzaCore
{

/// One end of a portal pair. Only its level-file record so far.
class Portal
{
public:
    using PortalData = VurOzaCore::PortalData;
};

} // namespace VurOzaCore
