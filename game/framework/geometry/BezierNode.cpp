/*
 * Stores a node's point and tangents and applies mirroring. The type of the side being set
 * decides, so with one side Mirrored changes carry over in one direction only.
 */
#include "framework/geometry/BezierNode.h"

namespace Vantu
{

void BezierNode::SetForwardTangent(engine::Vector3 tangent)
{
    m_tangent0 = tangent;
    // Writes the other field directly: calling its setter would recurse endlessly with both sides
    // Mirrored.
    if (m_tangetType0 == TangentType::Mirrored)
    {
        m_tangent1 = -tangent;
    }
}

void BezierNode::SetBackwardTangent(engine::Vector3 tangent)
{
    m_tangent1 = tangent;
    if (m_tangetType1 == TangentType::Mirrored)
    {
        m_tangent0 = -tangent;
    }
}

void BezierNode::Set(engine::Vector3 position, engine::Vector3 tangent0, engine::Vector3 tangent1)
{
    m_position = position;
    m_tangent0 = tangent0;
    m_tangent1 = tangent1;
}

void BezierNode::SetTangentType(int32_t index, TangentType type)
{
    if (index == 0)
    {
        m_tangetType0 = type;
    }
    else if (index == 1)
    {
        m_tangetType1 = type;
    }
}

} // namespace Vantu
