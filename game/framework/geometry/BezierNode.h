#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"

namespace Vantu
{

/// One node of a Bezier path: a point with its own forward and backward tangent.
/// Nodes are shared by reference between the path and whoever edits them.
class BezierNode
{
public:
    /// Only `Mirrored` changes behaviour; `None` and `Free` act alike.
    enum class TangentType : int32_t
    {
        None = 0,
        Free = 1,
        Mirrored = 2,
    };

    /// A node at the origin with zero tangents, both `Free`.
    BezierNode() = default;
    /// A node with the given point and tangents, both `Free`.
    BezierNode(engine::Vector3 position, engine::Vector3 tangent0, engine::Vector3 tangent1)
        : m_position(position), m_tangent0(tangent0), m_tangent1(tangent1)
    {}

    engine::Vector3 Position() const { return m_position; }
    void SetPosition(engine::Vector3 position) { m_position = position; }

    /// Offset from the point to the control point towards the next node.
    engine::Vector3 ForwardTangent() const { return m_tangent0; }
    /// Stores the forward tangent; a `Mirrored` forward type also sets the backward one to its negation.
    void SetForwardTangent(engine::Vector3 tangent);
    /// Offset from the point to the control point coming from the previous node.
    engine::Vector3 BackwardTangent() const { return m_tangent1; }
    /// Stores the backward tangent; a `Mirrored` backward type also sets the forward one to its negation.
    void SetBackwardTangent(engine::Vector3 tangent);

    TangentType ForwardTangentType() const { return m_tangetType0; }
    /// Changes the type only; the tangents stay as they are.
    void SetForwardTangentType(TangentType type) { m_tangetType0 = type; }
    TangentType BackwardTangentType() const { return m_tangetType1; }
    /// Changes the type only; the tangents stay as they are.
    void SetBackwardTangentType(TangentType type) { m_tangetType1 = type; }

    /// Stores all three unchanged, without mirroring.
    void Set(engine::Vector3 position, engine::Vector3 tangent0, engine::Vector3 tangent1);
    /// Index 0 sets the forward type, 1 the backward type; any other index does nothing.
    void SetTangentType(int32_t index, TangentType type);

private:
    engine::Vector3 m_position;
    engine::Vector3 m_tangent0;
    engine::Vector3 m_tangent1;
    TangentType m_tangetType0 = TangentType::Free;
    TangentType m_tangetType1 = TangentType::Free;
};

} // namespace Vantu
