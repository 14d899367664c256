/*
 * Turns a purchase outcome variant into a title and message key and hands both to the base popup
 * as its content.
 */
#include "screens/shop/ShopErrorPopup.h"

#include <array>
#include <string>

namespace
{
struct Keys
{
    const char* title;
    const char* message;
};

// Indexed by the Variant value, so the rows must keep the enum's order: Waiting is 3 and reads the
// fourth row.
constexpr std::array<Keys, 5> KEYS = {{
    {"SHOP/failedTitle", "SHOP/failedMessage"},
    {"SHOP/canceledTitle", "SHOP/canceledMessage"},
    {"SHOP/initializationFailedTitle", "SHOP/initializationFailedMessage"},
    {"SHOP/waitingTitle", "SHOP/waitingMessage"},
    {"SHOP/pendingTitle", "SHOP/pendingMessage"},
}};
} // namespace

void ShopErrorPopup::Use(Variant variant)
{
    m_variant = variant;
    const Keys& keys = KEYS[static_cast<std::size_t>(variant)];
    SetContent(Vantu::UI::Hashtable{{"title", std::string(keys.title)}, {"message", std::string(keys.message)}});
}

bool ShopErrorPopup::ShowPopupPreview(int index)
{
    // Index 4 (Pending) is refused too, and a refused index leaves the current variant and content
    // alone.
    if (index < 0 || index > static_cast<int>(Variant::Waiting))
    {
        return false;
    }
    Use(static_cast<Variant>(index));
    return true;
}
