#pragma once

#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "framework/ui/localisation/LocalizedText.h"

/// The small builders every UI template is made of, drawn in the style table's look.
namespace UIBuild
{

/// A rect filling its parent.
engine::RectTransform& Stretched(engine::Runtime& runtime, const char* name, engine::Transform* parent);
/// A rect of that size at that position from its parent's centre.
engine::RectTransform& Placed(engine::Runtime& runtime, const char* name, engine::Transform* parent,
                              engine::Vector2 position, engine::Vector2 size);
/// A rect anchored at anchor (0..1 of the parent) with the pivot there too.
engine::RectTransform& Anchored(engine::Runtime& runtime, const char* name, engine::Transform* parent,
                                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
/// A centred localised label; the key may be null (a tag sets it later).
/// A label; from the button caption's size up (titles, captions) in the display style.
Vantu::UI::LocalizedText& Label(engine::RectTransform& rect, int fontSize, const char* key = nullptr);
/// The ribbon a panel's title stands on, centred at position; shown once its atlas art is there.
/// Build it before the title so that the title is drawn over it.
void Ribbon(engine::Runtime& runtime, engine::Transform* parent, engine::Vector2 position, float width);
/// A popup's panel of that size at the centre of root: the rounded panel, the ribbon at its top and
/// the title (a localised key) on the ribbon.
engine::RectTransform& TitledPanel(engine::Runtime& runtime, engine::RectTransform& root, engine::Vector2 size,
                                   const char* titleKey);
/// An image of the drawn art of that name, shown once the atlas is there (nothing before).
engine::Image& ArtIcon(engine::Runtime& runtime, const char* name, engine::Transform* parent, engine::Vector2 position,
                       engine::Vector2 size, const char* art);
/// Titles, captions and numbers: the rounded display font with a dark outline, as they stand on art.
void DisplayText(engine::TextGraphic& text);
/// A rounded panel of that colour filling the rect; the UI atlas's art replaces the drawn shape once bound.
void Panel(engine::RectTransform& rect, engine::Color color, float radius);
/// A content tag of type Tag named tag on the rect's object.
template <typename Tag>
Tag& Tagged(engine::RectTransform& rect, const char* tag)
{
    Tag& component = rect.GetGameObject().AddComponent<Tag>();
    component.SetTag(tag);
    return component;
}
/// The button's click sound: "ui/ui_back" for a way back (Close, Back, Cancel, Decline), else "ui/ui_select".
void Clicks(engine::Button& button);
/// A rounded button with a localised caption that runs onClick, with its click sound; a captionTag lets content replace
/// the caption's key.
engine::RectTransform& Button(engine::Runtime& runtime, const char* name, engine::Transform* parent,
                              engine::Vector2 position, engine::Vector2 size, engine::Color color, const char* key,
                              std::function<void()> onClick, const char* captionTag = nullptr);

/// A click that reaches the popup only while it exists.
template <typename T>
std::function<void()> Call(T& popup, void (T::*method)())
{
    engine::Ref<T> owner = popup;
    return [owner, method] {
        if (T* live = owner.Get())
        {
            (live->*method)();
        }
    };
}

} // namespace UIBuild
