#pragma once

#include "engine/core/Vector3.h"
#include "framework/utilities/AxisSpace.h"

namespace Vantu::Math
{

/// The unit normal that points left of tangent within the plane; zero for an unknown plane or a
/// tangent too short to normalise.
engine::Vector3 GetCounterClockwiseNormal(engine::Vector3 tangent, AxisSpace space);

/// Whether p lies strictly inside the triangle, of either winding, within the plane; points on an
/// edge or a corner are outside, and an unknown plane answers false.
bool PointInTriangle(engine::Vector3 p, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, AxisSpace space);

/// val snapped to the nearest multiple of step (halves to even, symmetric about 0); val itself when
/// it is about 0 or step is negative or about 0.
float RoundToNearestStep(float val, float step);

/// Widens min and max in x and y to include from; z is left alone.
void SetVector3MinMax(engine::Vector3& min, engine::Vector3& max, engine::Vector3 from);

} // namespace Vantu::Math
