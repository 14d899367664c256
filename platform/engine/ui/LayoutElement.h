#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine
{

class RectTransform;

/// Overrides what layout groups read from its object: a preferred size (negative: not set), or no
/// part in the layout at all.
class LayoutElement : public Component
{
public:
    bool GetIgnoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore)
    {
        m_ignoreLayout = ignore;
        LayoutInputChanged();
    }
    float GetPreferredWidth() const { return m_preferredWidth; }
    void SetPreferredWidth(float width)
    {
        m_preferredWidth = width;
        LayoutInputChanged();
    }
    float GetPreferredHeight() const { return m_preferredHeight; }
    void SetPreferredHeight(float height)
    {
        m_preferredHeight = height;
        LayoutInputChanged();
    }

    /// The size a layout gives the rect: a layout element's preferred size where set, else its layout
    /// group's, label's or image's preferred size, else its current size.
    static Vector2 PreferredSize(RectTransform& rect);
    /// Whether a layout places the rect (active and not ignoring layout).
    static bool TakesPart(const RectTransform& rect);

private:
    bool m_ignoreLayout = false;
    float m_preferredWidth = -1.0f;
    float m_preferredHeight = -1.0f;
};

} // namespace engine
