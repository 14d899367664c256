#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "framework/geometry/Bezier.h"

namespace Vantu
{

/// A Bezier path placed in the scene: ground shapes, spawn curves and flight paths.
/// Precision is the number of samples per node that mesh and collider builders take.
class BezierCurve : public engine::Component
{
public:
    static constexpr int32_t DEFAULT_PRECISION = 10;

    int32_t BezierPrecision() const { return m_bezierPrecision; }
    void SetBezierPrecision(int32_t precision) { m_bezierPrecision = precision; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// The path; may be null until set or initialised.
    const std::shared_ptr<Bezier>& Curve() const { return m_bezierCurve; }
    void SetCurve(std::shared_ptr<Bezier> curve) { m_bezierCurve = std::move(curve); }
    /// The component's own transform.
    engine::Transform& CachedTf() const { return GetTransform(); }

    /// Gives a missing or empty path the default shape: a closed, mirrored loop through the corners
    /// of a 2 by 2 square around the origin, clockwise. A path with nodes is left alone.
    void Init();

private:
    int32_t m_bezierPrecision = DEFAULT_PRECISION;
    bool m_loop = false;
    std::shared_ptr<Bezier> m_bezierCurve;
};

} // namespace Vantu
