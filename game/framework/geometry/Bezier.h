#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Vector3.h"
#include "framework/geometry/BezierNode.h"
#include "framework/utilities/AxisSpace.h"

namespace Vantu
{

/// A chain of cubic Bezier segments through shared nodes. One parameter t in [0, 1] is spread evenly
/// over the segments (no arc length); whether the path is closed is passed to every evaluation.
class Bezier
{
public:
    using NodeList = std::vector<std::shared_ptr<BezierNode>>;

    /// An empty path.
    Bezier() = default;

    /// The number of nodes.
    int32_t Count() const { return static_cast<int32_t>(m_nodes.size()); }
    /// The node at index, or null outside 0..Count-1.
    std::shared_ptr<BezierNode> Item(int32_t index) const;
    /// The nodes in order, for readers and writers of stored paths.
    const NodeList& Nodes() const { return m_nodes; }
    NodeList& Nodes() { return m_nodes; }

    /// Appends a smooth node (backward tangent the negation of dir), both types `Free`; returns it.
    std::shared_ptr<BezierNode> AddNode(engine::Vector3 pos, engine::Vector3 dir);
    /// Appends a node with the two tangents as given; returns it.
    std::shared_ptr<BezierNode> AddNode(engine::Vector3 pos, engine::Vector3 dir0, engine::Vector3 dir1);
    /// Removes the node at index; an index outside the path is ignored.
    void RemoveNode(int32_t index);
    /// Exchanges the nodes at the two indices; indices outside the path are ignored.
    void SwapNodes(int32_t node1, int32_t node2);
    /// Moves a node forwards one place at a time (wrapping to 0), keeping the others' cyclic order;
    /// an index out of range logs a warning and changes nothing.
    void SetNodeIndex(int32_t from, int32_t to);
    /// Flattens every node and its tangents into the plane (tangents through their mirroring setters).
    void ConfineToAxisSpace(Math::AxisSpace space);

    /// The point at t of the open or closed path; zero (root not added) with fewer than 2 nodes.
    engine::Vector3 GetPoint(float t, bool loop) const { return GetPoint(t, loop, engine::Vector3::Zero()); }
    /// The same, offset by root.
    engine::Vector3 GetPoint(float t, bool loop, engine::Vector3 root) const;
    /// Min and max corners of the box around all nodes and control points, started at center and
    /// with the center's z on both corners (zero depth).
    std::pair<engine::Vector3, engine::Vector3> GetBounds(engine::Vector3 center) const;

private:
    bool IsIndex(int32_t index) const { return index >= 0 && index < Count(); }

    NodeList m_nodes;
};

} // namespace Vantu
