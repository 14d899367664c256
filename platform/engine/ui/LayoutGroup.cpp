/*
 * Measures and places the children of a rect in a row or column. The linear group calculates in
 * along and across terms, and Axis and Make translate these to x and y, so one path serves both
 * directions. SetLayout sizes the children, sums them into a block, asks BlockOrigin where the
 * block starts, then walks a cursor and hands each child's corner to Place. GetPreferredSize does
 * a similar sum without moving anything.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{

float Axis(Vector2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
Vector2 Make(int axis, float along, float across)
{
    return axis == 0 ? Vector2{along, across} : Vector2{across, along};
}
constexpr float ALIGN[3] = {0.0f, 0.5f, 1.0f};

} // namespace

std::vector<RectTransform*> LayoutGroup::Children() const
{
    std::vector<RectTransform*> children;
    const Transform& transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
    {
        if (auto* child = RectTransform::Of(&transform.GetChild(i)); child && LayoutElement::TakesPart(*child))
        {
            children.push_back(child);
        }
    }
    return children;
}

Vector2 LayoutGroup::BlockOrigin(Vector2 blockSize) const
{
    const auto* rect = RectTransform::Of(&GetTransform());
    const Vector2 size = rect ? rect->GetRect().Size() : Vector2::Zero();
    const float freeX = size.x - m_padding.left - m_padding.right - blockSize.x;
    const float freeY = size.y - m_padding.top - m_padding.bottom - blockSize.y;
    const int alignment = static_cast<int>(m_childAlignment);
    // The remainder picks the horizontal factor and the quotient the vertical one: value 5 gives
    // 1.0 and 0.5. With 40 free and 10 of left padding, the block then starts at x = 50. Y is
    // negated because it is measured down from the top edge. A block larger than the padded rect
    // makes the free space negative, so it spills over the side it is not aligned to.
    return {m_padding.left + freeX * ALIGN[alignment % 3], -(m_padding.top + freeY * ALIGN[alignment / 3])};
}

void LayoutGroup::Place(RectTransform& child, Vector2 topLeft, Vector2 size)
{
    const Vector2 topLeftAnchor{0.0f, 1.0f};
    // Both anchors go to one point before the size is set, so the size delta equals the full size
    // whatever the parent measures.
    if (child.GetAnchorMin() != topLeftAnchor || child.GetAnchorMax() != topLeftAnchor)
    {
        child.SetAnchorMin(topLeftAnchor);
        child.SetAnchorMax(topLeftAnchor);
    }
    if (child.GetSizeDelta() != size)
    {
        child.SetSizeDelta(size);
    }
    const Vector2 pivot = child.GetPivot();
    // The anchored position locates the pivot, not the corner: a corner at (10, -5), size 100 by
    // 40 and a centred pivot give (60, -25).
    child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, topLeft.y - (1.0f - pivot.y) * size.y});
}

Vector2 LinearLayoutGroup::ChildSize(RectTransform& child) const
{
    return m_childControlSize ? LayoutElement::PreferredSize(child) : child.GetRect().Size();
}

Vector2 LinearLayoutGroup::GetPreferredSize()
{
    float along = 0.0f;
    float across = 0.0f;
    const std::vector<RectTransform*> children = Children();
    for (RectTransform* child : children)
    {
        const Vector2 size = ChildSize(*child);
        along += Axis(size, m_axis);
        across = std::max(across, Axis(size, 1 - m_axis));
    }
    // Three children with spacing 8 add 16. The lower bound of 1 keeps the unsigned subtraction
    // from wrapping when there are no children.
    along += m_spacing * static_cast<float>(std::max<std::size_t>(children.size(), 1) - 1);
    const RectOffset& p = GetPadding();
    return Make(m_axis, along, across) + Vector2{p.left + p.right, p.top + p.bottom};
}

void LinearLayoutGroup::SetLayout()
{
    const auto* rect = RectTransform::Of(&GetTransform());
    if (!rect)
    {
        return;
    }
    const RectOffset& p = GetPadding();
    const float innerAcross = Axis(rect->GetRect().Size() - Vector2{p.left + p.right, p.top + p.bottom}, 1 - m_axis);
    const std::vector<RectTransform*> children = Children();
    std::vector<Vector2> sizes;
    float along = 0.0f;
    float across = 0.0f;
    for (RectTransform* child : children)
    {
        Vector2 size = ChildSize(*child);
        if (m_childForceExpand)
        {
            size = Make(m_axis, Axis(size, m_axis), innerAcross);
        }
        sizes.push_back(size);
        along += Axis(size, m_axis);
        across = std::max(across, Axis(size, 1 - m_axis));
    }
    along += m_spacing * static_cast<float>(std::max<std::size_t>(children.size(), 1) - 1);
    const Vector2 origin = BlockOrigin(Make(m_axis, along, across));
    const int alignment = static_cast<int>(GetChildAlignment());
    // A row shifts its children vertically and a column horizontally, so each takes the other half
    // of the alignment value.
    const float crossAlign = ALIGN[m_axis == 0 ? alignment / 3 : alignment % 3];
    float cursor = 0.0f;
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        const Vector2 size = sizes[i];
        // In a row with children 30 and 50 high and a factor of 0.5, the shorter one moves down by
        // 10.
        const float crossOffset = (across - Axis(size, 1 - m_axis)) * crossAlign;
        const Vector2 topLeft = m_axis == 0 ? Vector2{origin.x + cursor, origin.y - crossOffset}
                                            : Vector2{origin.x + crossOffset, origin.y - cursor};
        Place(*children[i], topLeft, size);
        cursor += Axis(size, m_axis) + m_spacing;
    }
}

} // namespace engine
