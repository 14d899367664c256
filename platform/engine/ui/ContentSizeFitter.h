#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIServer.h"

namespace engine
{

enum class FitMode
{
    Unconstrained,
    PreferredSize,
};

/// Sizes its rect to its content's preferred size (its layout group, label or image) on each axis
/// set to PreferredSize, keeping the anchors.
class ContentSizeFitter : public Component, public ILayoutController
{
public:
    FitMode GetHorizontalFit() const { return m_horizontal; }
    void SetHorizontalFit(FitMode mode)
    {
        m_horizontal = mode;
        LayoutInputChanged();
    }
    FitMode GetVerticalFit() const { return m_vertical; }
    void SetVerticalFit(FitMode mode)
    {
        m_vertical = mode;
        LayoutInputChanged();
    }

    void SetLayout() override;
    /// The preferred size reads children only through a layout group on the same object.
    bool ReadsChildren() const override { return false; }

private:
    FitMode m_horizontal = FitMode::Unconstrained;
    FitMode m_vertical = FitMode::Unconstrained;
};

} // namespace engine
