/*
 * Sorts an object's components into the lists and single slots of RectParts by testing each with
 * dynamic casts. One component can land in several places: a layout group is both a controller and
 * the layoutGroup. RectTransform::GetParts calls Collect when the stored version no longer matches
 * the object's.
 */
#include "engine/ui/RectParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{

template <class T>
void KeepFirst(T*& slot, Component& component)
{
    if (!slot)
    {
        slot = dynamic_cast<T*>(&component);
    }
}

} // namespace

// Starting from a blank value drops pointers to components that are gone. KeepFirst depends on it,
// since it leaves a filled slot alone.
void RectParts::Collect(const GameObject& object)
{
    *this = RectParts{};
    version = object.ComponentsVersion();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        Component& component = object.GetComponentAt(i);
        if (auto* controller = dynamic_cast<ILayoutController*>(&component))
        {
            controllers.push_back({&component, controller});
            readsChildren = readsChildren || controller->ReadsChildren();
        }
        if (auto* graphic = dynamic_cast<Graphic*>(&component))
        {
            graphics.push_back(graphic);
        }
        if (auto* listener = dynamic_cast<IRectTransformListener*>(&component))
        {
            listeners.push_back(listener);
        }
        KeepFirst(canvas, component);
        KeepFirst(scaler, component);
        KeepFirst(group, component);
        KeepFirst(mask, component);
        KeepFirst(layoutGroup, component);
    }
}

} // namespace engine
