/*
 * Supplies the default path; an empty one is replaced by a new Bezier object, not filled in place.
 */
#include "framework/geometry/BezierCurve.h"

namespace Vantu
{

void BezierCurve::Init()
{
    if (m_bezierCurve && m_bezierCurve->Count() > 0)
    {
        return;
    }
    m_bezierCurve = std::make_shared<Bezier>();
    m_bezierCurve->AddNode({1, 1, 0}, {0.5f, -0.5f, 0});
    m_bezierCurve->AddNode({1, -1, 0}, {-0.5f, -0.5f, 0});
    m_bezierCurve->AddNode({-1, -1, 0}, {-0.5f, 0.5f, 0});
    m_bezierCurve->AddNode({-1, 1, 0}, {0.5f, 0.5f, 0});
    // AddNode has already made the tangents opposite, so switching both types to Mirrored leaves
    // the shape unchanged.
    for (const auto& node : m_bezierCurve->Nodes())
    {
        node->SetForwardTangentType(BezierNode::TangentType::Mirrored);
        node->SetBackwardTangentType(BezierNode::TangentType::Mirrored);
    }
    m_loop = true;
}

} // namespace Vantu
