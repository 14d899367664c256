#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu::UI
{

/// Keeps its rect filling its anchor area exactly (both offsets zero), from its first frame on and
/// after every size change.
class SafeAreaAdjust : public MonoBehaviour, public engine::IRectTransformListener
{
public:
    /// Refits when the rect's size changed; ignored before the first frame and while refitting.
    void OnRectTransformDimensionsChange() override;

protected:
    void OnStart() override;

private:
    void Adjust();

    engine::Ref<engine::RectTransform> m_transform;
    bool m_isAdjusting = false;
};

} // namespace Vantu::UI
