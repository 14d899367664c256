#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "level/data/LevelGoalsData.h"

namespace VurOzaCore
{

/// What the goal row and the colour locks ask of the goal flyers; the HUD's goal-flyer service implements it, so that
/// the goals stand below the HUD.
class IGoalFlyers
{
public:
    virtual ~IGoalFlyers() = default;
    /// Aims every piece kind equal to goal at target.
    virtual void SetTarget(const LevelGoalsData::SingleGoal& goal, engine::GameObject& target) = 0;
    /// Flies a piece from source to the goal's aim and runs onDone when it lands. Without a flight
    /// onDone runs at once and the answer is false.
    virtual bool SpawnFlyingObject(const LevelGoalsData::SingleGoal& goal, const engine::GameObject& source,
                                   std::function<void()> onDone, bool isFirstOrLastEgg) = 0;
    /// Flies a piece of the goal's kind from one board object to another (both seen through the
    /// level camera) and runs onDone when it lands. Without an entry for the goal or a piece template
    /// (logged) nothing flies, onDone is not run and the answer is false.
    virtual bool SpawnFlyingObject(const LevelGoalsData::SingleGoal& goal, const engine::GameObject& source,
                                   const engine::GameObject& target, std::function<void()> onDone) = 0;
};

} // namespace VurOzaCore
