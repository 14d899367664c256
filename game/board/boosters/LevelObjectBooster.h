#pragma once

#include "board/boosters/Booster.h"

namespace VurOzaCore
{

/// A booster placed by the level: it keeps the level and flags of its template, is not in the
/// booster service's list (so neither the level-end blast nor the booster count sees it), raises no
/// formed event, and goes off like any booster when tapped.
class LevelObjectBooster : public Booster
{
protected:
    void OnStart() override;
};

} // namespace VurOzaCore
