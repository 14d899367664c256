/*
 * Keeps an ordered list of weak child references and places the live ones along one axis. Add and
 * the list operations don't move anything by themselves: callers add all children and then call
 * LayoutChildren, or change the alignment. LayoutChildren turns the alignment into an axis and a
 * share of the free length, and LayoutAlong does the placing.
 */
#include "framework/ui/layout/LayoutFlowPanel.h"

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/utilities/TransformExtensions.h"

namespace Vantu::UI
{

void LayoutFlowPanel::OnAwake()
{
    OwnRect();
}

engine::RectTransform* LayoutFlowPanel::OwnRect()
{
    // Looked up lazily, since Add or LayoutChildren may run before OnAwake. Without a
    // RectTransform the error is logged on each call and callers back out on null.
    if (!m_transform)
    {
        m_transform = dynamic_cast<engine::RectTransform*>(&GetTransform());
        if (!m_transform)
        {
            Debug::LogError("LayoutFlowPanel needs a RectTransform on " + GetGameObject().GetName());
        }
    }
    return m_transform.Get();
}

void LayoutFlowPanel::SetAlignment(AlignmentType alignment)
{
    // An equal value returns early, so after adding children call LayoutChildren directly.
    if (alignment == m_alignment)
    {
        return;
    }
    m_alignment = alignment;
    LayoutChildren();
}

void LayoutFlowPanel::Add(engine::RectTransform& child)
{
    engine::RectTransform* panel = OwnRect();
    if (panel == nullptr)
    {
        return;
    }
    TransformExtensions::SetUIParent(child, panel, false, false);
    m_children.emplace_back(child);
}

void LayoutFlowPanel::Clear()
{
    for (engine::RectTransform* child : GetChildren())
    {
        GetRuntime().Destroy(&child->GetGameObject());
    }
    // The objects live on until the end of the frame, so the list is emptied now to keep a layout
    // in the same frame from counting them.
    m_children.clear();
}

void LayoutFlowPanel::DetachChildren()
{
    m_children.clear();
}

std::vector<engine::RectTransform*> LayoutFlowPanel::GetChildren() const
{
    std::vector<engine::RectTransform*> live;
    live.reserve(m_children.size());
    for (const engine::Ref<engine::RectTransform>& child : m_children)
    {
        // Children destroyed elsewhere are skipped, so they leave no gap in the layout; their dead
        // entries stay in the list.
        if (engine::RectTransform* rect = child.Get())
        {
            live.push_back(rect);
        }
    }
    return live;
}

void LayoutFlowPanel::LayoutChildren()
{
    engine::RectTransform* panel = OwnRect();
    if (panel == nullptr)
    {
        return;
    }
    switch (m_alignment)
    {
    case AlignmentType::HorizontalLeft: LayoutAlong(*panel, engine::RectAxis::Horizontal, 0.0f); break;
    case AlignmentType::HorizontalCenter: LayoutAlong(*panel, engine::RectAxis::Horizontal, 0.5f); break;
    case AlignmentType::HorizontalRight: LayoutAlong(*panel, engine::RectAxis::Horizontal, 1.0f); break;
    case AlignmentType::VerticalCenter: LayoutAlong(*panel, engine::RectAxis::Vertical, 0.5f); break;
    case AlignmentType::VerticalBottom: LayoutAlong(*panel, engine::RectAxis::Vertical, 1.0f); break;
    // Takes VerticalTop as well as values outside the enum.
    default: LayoutAlong(*panel, engine::RectAxis::Vertical, 0.0f); break;
    }
}

// Example: a panel 100 wide with children of 20 and 30 has 50 free; centred (0.5) they start at 25
// and 45, right-aligned (1) at 50 and 70. If the children are longer than the panel, the free
// length is negative and they stick out on the leading side. The positions are anchored ones, so
// they mean edges only for children anchored and pivoted at the leading edge.
void LayoutFlowPanel::LayoutAlong(engine::RectTransform& panel, engine::RectAxis axis, float freeShare)
{
    const bool row = axis == engine::RectAxis::Horizontal;
    const auto extent = [row](const engine::RectTransform& rect) {
        const engine::Rect local = rect.GetRect();
        return row ? local.width : local.height;
    };
    const std::vector<engine::RectTransform*> children = GetChildren();
    float sum = 0.0f;
    for (const engine::RectTransform* child : children)
    {
        sum += extent(*child);
    }
    // Distance from the panel's leading edge (left for a row, top for a column).
    float lead = (extent(panel) - sum) * freeShare;
    for (engine::RectTransform* child : children)
    {
        const float z = child->GetAnchoredPosition3D().z;
        // Anchored y points up, so a column moves down with negative values; z is kept.
        child->SetAnchoredPosition3D(row ? engine::Vector3{lead, 0.0f, z} : engine::Vector3{0.0f, -lead, z});
        lead += extent(*child);
    }
    if (m_expandSelf)
    {
        panel.SetSizeWithCurrentAnchors(axis, sum);
    }
}

} // namespace Vantu::UI
