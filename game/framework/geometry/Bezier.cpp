/*
 * Stores the ordered nodes of a path, edits their order and evaluates points on it. Nodes are held
 * by shared pointer, so a node handed out by AddNode or Item stays connected to the path, and a
 * change to it shows in the next evaluation. GetPoint maps t to a segment and a position within
 * it, then blends that segment's four control points. Index checks all go through IsIndex.
 */
#include "framework/geometry/Bezier.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Mathf.h"
#include "framework/kernel/Debug.h"

namespace Vantu
{

using engine::Vector3;

std::shared_ptr<BezierNode> Bezier::Item(int32_t index) const
{
    return IsIndex(index) ? m_nodes[static_cast<size_t>(index)] : nullptr;
}

std::shared_ptr<BezierNode> Bezier::AddNode(Vector3 pos, Vector3 dir)
{
    // The control points start out opposite each other, but with type Free a later change of one
    // tangent leaves the other alone.
    return AddNode(pos, dir, -dir);
}

std::shared_ptr<BezierNode> Bezier::AddNode(Vector3 pos, Vector3 dir0, Vector3 dir1)
{
    return m_nodes.emplace_back(std::make_shared<BezierNode>(pos, dir0, dir1));
}

void Bezier::RemoveNode(int32_t index)
{
    if (IsIndex(index))
    {
        m_nodes.erase(m_nodes.begin() + index);
    }
}

void Bezier::SwapNodes(int32_t node1, int32_t node2)
{
    if (IsIndex(node1) && IsIndex(node2))
    {
        std::swap(m_nodes[static_cast<size_t>(node1)], m_nodes[static_cast<size_t>(node2)]);
    }
}

// Repeated neighbour swaps carry the node along. With A B C D, moving 2 to 0 swaps C with D, then
// wraps and swaps C with A, giving C B D A.
void Bezier::SetNodeIndex(int32_t from, int32_t to)
{
    if (!IsIndex(from) || !IsIndex(to))
    {
        Debug::LogWarning(
            fmt::format("Tried to move nodes from {} to {}, but there are only {} nodes", from, to, Count()));
        return;
    }
    while (from != to)
    {
        const int32_t next = from + 1 == Count() ? 0 : from + 1;
        SwapNodes(from, next);
        from = next;
    }
}

void Bezier::ConfineToAxisSpace(Math::AxisSpace space)
{
    Vector3 mask;
    switch (space)
    {
    case Math::AxisSpace::XY: mask = {1.0f, 1.0f, 0.0f}; break;
    case Math::AxisSpace::XZ: mask = {1.0f, 0.0f, 1.0f}; break;
    case Math::AxisSpace::YZ: mask = {0.0f, 1.0f, 1.0f}; break;
    default: return;
    }
    for (const auto& node : m_nodes)
    {
        // Backward first, so that a mirrored forward tangent has the last word.
        node->SetPosition(Vector3::Scale(node->Position(), mask));
        node->SetBackwardTangent(Vector3::Scale(node->BackwardTangent(), mask));
        node->SetForwardTangent(Vector3::Scale(node->ForwardTangent(), mask));
    }
}

// A closed path has one more segment than an open one, from the last node back to node 0. With
// four nodes, closed, t = 0.625 gives s = 2.5, so k = 2 and u = 0.5: halfway between nodes 2 and
// 3.
Vector3 Bezier::GetPoint(float t, bool loop, Vector3 root) const
{
    const int32_t count = Count();
    if (count < 2)
    {
        return Vector3::Zero();
    }
    const int32_t segments = loop ? count : count - 1;
    const float c = engine::Mathf::Clamp01(t);

    // These defaults are the end of the path. At t = 1 the remainder below would be 0 and yield
    // the start of the last segment instead.
    int32_t k = segments - 1;
    float u = 1.0f;
    if (!engine::Mathf::Approximately(c, 1.0f))
    {
        // The reciprocal first, in single precision, so that node k lands exactly where stored paths expect.
        const float s = c / (1.0f / static_cast<float>(segments));
        k = engine::Mathf::Clamp(static_cast<int32_t>(std::floor(s)), 0, segments - 1);
        u = std::fmod(s, 1.0f);
    }

    const BezierNode& start = *m_nodes[static_cast<size_t>(k)];
    const BezierNode& end = *m_nodes[static_cast<size_t>(k + 1 == count ? 0 : k + 1)];
    const Vector3 p0 = start.Position();
    const Vector3 p1 = p0 + start.ForwardTangent();
    const Vector3 p3 = end.Position();
    const Vector3 p2 = p3 + end.BackwardTangent();

    const float v = 1.0f - u;
    const float w0 = static_cast<float>(std::pow(static_cast<double>(v), 3.0));
    const float w1 = u * (v * v * 3.0f);
    const float w2 = u * u * (v * 3.0f);
    const float w3 = static_cast<float>(std::pow(static_cast<double>(u), 3.0));
    return w0 * p0 + w1 * p1 + w2 * p2 + w3 * p3 + root;
}

// A Bezier segment stays within the hull of its control points, so the box holds the whole curve
// but may be larger than it.
std::pair<Vector3, Vector3> Bezier::GetBounds(Vector3 center) const
{
    Vector3 min{center.x, center.y, center.z};
    Vector3 max = min;
    auto fold = [&](Vector3 point) {
        min.x = std::min(min.x, point.x);
        min.y = std::min(min.y, point.y);
        max.x = std::max(max.x, point.x);
        max.y = std::max(max.y, point.y);
    };
    for (const auto& node : m_nodes)
    {
        fold(node->Position());
        fold(node->Position() + node->ForwardTangent());
        fold(node->Position() + node->BackwardTangent());
    }
    return {min, max};
}

} // namespace Vantu
