/*
 * Shapes an egg's flight as a two-node curve bent through a midpoint, which Setup must store
 * before CalculatePath reads it for both directions.
 */
#include "level/hud/EggRescueFloater.h"

namespace VurOzaCore
{

void EggRescueFloater::Setup(bool firstOrLast, engine::Vector3 midPoint)
{
    m_firstOrLast = firstOrLast;
    m_midpoint = midPoint;
    m_duration = 1.0f;
}

void EggRescueFloater::CalculatePath(engine::Vector3 start, engine::Vector3 targetPosition)
{
    m_curve = Vantu::Bezier();
    m_curve.AddNode(start, m_midpoint - start);
    m_curve.AddNode(targetPosition, targetPosition - m_midpoint);
}

} // namespace VurOzaCore
