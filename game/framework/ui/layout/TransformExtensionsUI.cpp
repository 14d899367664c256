// The rect-transform half of TransformExtensions: it needs the UI toolkit, so it lives with the UI.
#include "engine/ui/RectTransform.h"
#include "framework/utilities/TransformExtensions.h"

namespace Vantu
{

void TransformExtensions::SetUIParent(engine::RectTransform& transform, engine::Transform* parent, bool fillParent,
                                      bool fillAnchors)
{
    transform.SetParent(parent, true);
    transform.SetLocalScale(engine::Vector3::One());
    engine::Vector3 anchored = transform.GetAnchoredPosition3D();
    anchored.z = 0.0f;
    transform.SetAnchoredPosition3D(anchored);
    if (!fillParent && !fillAnchors)
    {
        return;
    }
    if (fillParent)
    {
        transform.SetAnchorMin({0.0f, 0.0f});
        transform.SetAnchorMax({1.0f, 1.0f});
        transform.SetPivot({0.5f, 0.5f});
    }
    transform.SetOffsetMin({0.0f, 0.0f});
    transform.SetOffsetMax({0.0f, 0.0f});
}

} // namespace Vantu
