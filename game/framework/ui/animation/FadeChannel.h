#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Vantu::UI
{

/// The alpha a UI animation fades on a target: its canvas group's, else its graphic's colour alpha.
/// Holds both weakly, so tween callbacks may keep it.
struct FadeChannel
{
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Graphic> graphic;

    explicit FadeChannel(engine::RectTransform& rect)
        : group(rect.GetComponent<engine::CanvasGroup>()), graphic(rect.GetComponent<engine::Graphic>())
    {}
    /// The target has something to fade.
    bool Has() const { return group || graphic; }
    float Get() const { return group ? group->GetAlpha() : (graphic ? graphic->GetColor().a : 0.0f); }
    void Set(float alpha) const
    {
        if (group)
        {
            group->SetAlpha(alpha);
        }
        else if (graphic)
        {
            graphic->SetColor(graphic->GetColor().WithAlpha(alpha));
        }
    }
};

} // namespace Vantu::UI
