#pragma once

#include "engine/ui/ScrollRect.h"

namespace Vantu::UI
{

/// A scroll view whose content grows downwards: each added element goes below the previous one and
/// the view jumps to the bottom, so the newest element is in sight.
class VerticalScrollList : public engine::ScrollRect
{
public:
    /// Moves element into the content below the earlier ones (its local x and z kept, scale 1),
    /// grows the content by its height and scrolls to the bottom.
    void Add(engine::RectTransform& element);
    /// The content height the list has laid out so far.
    float GetContentHeight() const { return m_contentHeight; }

    void Awake() override;

private:
    void ApplyContentHeight();

    float m_nextElementY = 0.0f;
    float m_contentHeight = 0.0f;
};

} // namespace Vantu::UI
