#pragma once

#include "level/hud/GoalPieceFlyer.h"

namespace VurOzaCore
{

/// The flying piece of a rescued egg: it swings through the middle of the screen on its way to the
/// goal in 1 s of real time, and knows whether it is the first or the last egg of its goal.
class EggRescueFloater : public GoalPieceFlyer
{
public:
    /// Before Init: whether this is the goal's first or last egg, and the HUD point it swings through.
    void Setup(bool firstOrLast, engine::Vector3 midPoint);
    bool FirstOrLast() const { return m_firstOrLast; }

protected:
    /// Two nodes: the start heading for the midpoint, the target reached from it.
    void CalculatePath(engine::Vector3 start, engine::Vector3 targetPosition) override;

private:
    engine::Vector3 m_midpoint;
    bool m_firstOrLast = false;
};

} // namespace VurOzaCore
