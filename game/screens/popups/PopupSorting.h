#pragma once

#include <string>

#include "framework/ui/views/Hashtable.h"

namespace Vantu::UI
{
class Popup;
}

/// Sorting overrides of the popups' own canvases (a canvas is added when the template has none).
namespace PopupSorting
{

/// Puts the popup's canvas on that sorting layer and order, above the canvases it would inherit.
void Override(Vantu::UI::Popup& popup, const std::string& layer, int order);
/// Applies the content's "overrideSortingLayer" (a string) with its "sortingOrder" (0 when absent);
/// content without the key leaves the template's sorting alone.
void ApplyContent(Vantu::UI::Popup& popup, const Vantu::UI::Hashtable& content);
/// Above everything else: the layer "Debug", order 1.
void OverrideToDebugLayer(Vantu::UI::Popup& popup);

} // namespace PopupSorting
