#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIServer.h"

namespace engine
{

class RectTransform;

/// Space kept free inside a layout group's rect.
struct RectOffset
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

/// Base of the layout groups: places the active children of its rect (those that take part) once per
/// frame, top-left anchored; children's pivots are kept.
class LayoutGroup : public Component, public ILayoutController
{
public:
    const RectOffset& GetPadding() const { return m_padding; }
    void SetPadding(const RectOffset& padding)
    {
        m_padding = padding;
        LayoutInputChanged();
    }
    /// Where the children's block sits when it is smaller than the rect.
    TextAnchor GetChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor alignment)
    {
        m_childAlignment = alignment;
        LayoutInputChanged();
    }

    /// The size the children need, padding included.
    virtual Vector2 GetPreferredSize() = 0;

protected:
    /// The children that take part, in sibling order.
    std::vector<RectTransform*> Children() const;
    /// Where a block of size starts inside the padded rect (its top-left corner in local space).
    Vector2 BlockOrigin(Vector2 blockSize) const;
    /// Places child with its top-left corner at topLeft (local space of the group) and size.
    static void Place(RectTransform& child, Vector2 topLeft, Vector2 size);

private:
    RectOffset m_padding;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
};

/// Lines children up in a row (horizontal) or a column (vertical) with spacing between them.
class LinearLayoutGroup : public LayoutGroup
{
public:
    float GetSpacing() const { return m_spacing; }
    void SetSpacing(float spacing)
    {
        m_spacing = spacing;
        LayoutInputChanged();
    }
    /// Children get their preferred size along the axis instead of keeping theirs.
    bool GetChildControlSize() const { return m_childControlSize; }
    void SetChildControlSize(bool control)
    {
        m_childControlSize = control;
        LayoutInputChanged();
    }
    /// Children stretch across the other axis to fill the padded rect.
    bool GetChildForceExpand() const { return m_childForceExpand; }
    void SetChildForceExpand(bool expand)
    {
        m_childForceExpand = expand;
        LayoutInputChanged();
    }

    Vector2 GetPreferredSize() override;
    void SetLayout() override;

protected:
    explicit LinearLayoutGroup(int axis) : m_axis(axis) {}

private:
    Vector2 ChildSize(RectTransform& child) const;

    int m_axis;
    float m_spacing = 0.0f;
    bool m_childControlSize = false;
    bool m_childForceExpand = false;
};

} // namespace engine
