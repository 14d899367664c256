#pragma once

#include <cstdint>

#include "framework/geometry/Bezier.h"

namespace VurOzaCore
{

/// A Bezier ground shape's level-file record: the curve its mesh and collider are built from.
struct BezierGroundData
{
    int32_t instanceId = 0;
    /// Warning: copies of the record share the curve's nodes.
    Vantu::Bezier bezierCurve;
    bool loop = false;
    /// Samples per node for the mesh and collider.
    int32_t bezierPrecision = 0;

    /// The placed object the record belongs to.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
};

} // namespace VurOzaCore
