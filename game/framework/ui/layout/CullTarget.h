#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

class ScrollViewCulling;

/// An item of a culled scroll view: switched off (its graphic or its whole object) while its rect
/// lies wholly outside the scroll view's viewport, and on again once it comes back.
class CullTarget : public MonoBehaviour
{
public:
    enum class Mode
    {
        DisableGraphic = 0,
        DisableObject = 1,
    };

    Mode m_mode = Mode::DisableGraphic;

    /// Shows or hides the target for its current place; nothing without a culling owner or scroll view.
    void CheckCulling();
    /// Whether the rect overlaps the viewport (touching edges count); false without a scroll view or
    /// with an empty viewport.
    bool IsInView() const;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Ref<ScrollViewCulling> m_culling;
    engine::Ref<engine::RectTransform> m_transform;
    engine::Ref<engine::Graphic> m_graphic;
};

} // namespace Vantu
