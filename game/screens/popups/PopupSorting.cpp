/*
 * Reads a sorting layer and order out of popup content and sets them on a canvas of the popup's
 * own object.
 */
#include "screens/popups/PopupSorting.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/popups/Popup.h"

namespace PopupSorting
{

void Override(Vantu::UI::Popup& popup, const std::string& layer, int order)
{
    engine::GameObject& object = popup.GetGameObject();
    engine::Canvas* canvas = object.GetComponent<engine::Canvas>();
    if (canvas == nullptr)
    {
        canvas = &object.AddComponent<engine::Canvas>();
    }
    // A canvas added by an earlier call is found again above, so repeated overrides change one
    // canvas.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName(layer);
    canvas->SetSortingOrder(order);
}

void ApplyContent(Vantu::UI::Popup& popup, const Vantu::UI::Hashtable& content)
{
    const std::any* layer = content.Find("overrideSortingLayer");
    // The pointer form of any_cast gives null for another type instead of throwing, so a layer
    // stored as a const char* counts as absent.
    const auto* name = layer != nullptr ? std::any_cast<std::string>(layer) : nullptr;
    if (name == nullptr)
    {
        return;
    }
    const std::any* orderValue = content.Find("sortingOrder");
    // The type must be exactly int: an order stored as a long or a float gives 0.
    const auto* order = orderValue != nullptr ? std::any_cast<int>(orderValue) : nullptr;
    Override(popup, *name, order != nullptr ? *order : 0);
}

void OverrideToDebugLayer(Vantu::UI::Popup& popup)
{
    Override(popup, "Debug", 1);
}

} // namespace PopupSorting
