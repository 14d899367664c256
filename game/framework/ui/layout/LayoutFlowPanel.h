#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu::UI
{

/// Lines its children up edge to edge in a row or a column inside its own rect, aligned to one side
/// or the centre; optionally the panel takes the summed size of its children.
class LayoutFlowPanel : public MonoBehaviour
{
public:
    enum class AlignmentType
    {
        VerticalTop = 0,
        VerticalCenter = 1,
        VerticalBottom = 2,
        HorizontalLeft = 3,
        HorizontalCenter = 4,
        HorizontalRight = 5,
    };

    AlignmentType m_alignment = AlignmentType::VerticalTop;
    bool m_expandSelf = false;

    AlignmentType GetAlignment() const { return m_alignment; }
    /// Lays the children out again when the value changes.
    void SetAlignment(AlignmentType alignment);
    /// Parents child under the panel (anchors, pivot and offsets kept) and appends it; does not lay out.
    void Add(engine::RectTransform& child);
    /// Destroys every listed child's object (at the end of the frame) and empties the list.
    void Clear();
    /// Empties the list, leaving the objects where they are.
    void DetachChildren();
    /// Places the listed children: a row for the horizontal alignments, a column for every other value.
    void LayoutChildren();
    /// The listed children still alive, in order.
    std::vector<engine::RectTransform*> GetChildren() const;

protected:
    void OnAwake() override;

private:
    /// The panel's rect, taken at creation or on first use when used before it.
    engine::RectTransform* OwnRect();
    /// Places the children edge to edge along axis, starting freeShare of the free length in.
    void LayoutAlong(engine::RectTransform& panel, engine::RectAxis axis, float freeShare);

    engine::Ref<engine::RectTransform> m_transform;
    std::vector<engine::Ref<engine::RectTransform>> m_children;
};

} // namespace Vantu::UI
