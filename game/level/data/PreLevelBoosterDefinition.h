#pragma once

#include "level/data/BoosterKind.h"

namespace VurOzaCore
{

/// One win-streak booster: its blast kind and the match size that sets its level.
struct PreLevelBoosterDefinition
{
    BoosterKind::BlastFlag Type = BoosterKind::Horizontal;
    int MatchCount = BoosterKind::NormalMatch;
};

} // namespace VurOzaCore
