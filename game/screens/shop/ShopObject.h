#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"

/// One product card of the shop: its art, title, tag, price, item slots and buy button. Plain
/// references that the shop view fills; wired by content, each may be null.
class ShopObject : public Vantu::MonoBehaviour
{
public:
    /// One item slot: its object, image and count text.
    struct Slot
    {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Text> text;
    };

    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> itemBackground;
    engine::Ref<engine::Image> banner;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> title;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> tag;
    /// What shows the tag (the tag's text or its frame); hidden on untagged cards.
    engine::Ref<engine::GameObject> tagRoot;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Button> button;
    std::vector<Slot> items;

    /// The store product the card sells (set by the shop view).
    std::string productId;
};
