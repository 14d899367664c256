/*
 * Builds UI objects in layers: the rect builders create an object and set its anchors and size,
 * and the others add images, labels, buttons and sounds to such a rect. Larger pieces are made
 * from smaller ones, so a button is a placed rect with a panel, a click sound and a stretched
 * caption. Atlas art is requested while building and may come later, so each piece has a state for
 * the time before: a drawn shape, or nothing at all.
 */
#include "content/builders/UIBuilders.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "audio/ButtonAudio.h"
#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/atlas/UIAtlas.h"
#include "content/style/UIStyle.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlasManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ui/localisation/OsFont.h"
#include "framework/ui/views/ContentTags.h"

namespace UIBuild
{

using engine::RectTransform;
using engine::Vector2;

// The size delta is added to the span between the anchors, so zero with anchors at 0 and 1 gives
// exactly the parent's size, and the rect follows when the parent is resized.
RectTransform& Stretched(engine::Runtime& runtime, const char* name, engine::Transform* parent)
{
    RectTransform& rect = RectTransform::Create(runtime, name, parent);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}

RectTransform& Placed(engine::Runtime& runtime, const char* name, engine::Transform* parent, Vector2 position,
                      Vector2 size)
{
    RectTransform& rect = RectTransform::Create(runtime, name, parent);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

RectTransform& Anchored(engine::Runtime& runtime, const char* name, engine::Transform* parent, Vector2 anchor,
                        Vector2 position, Vector2 size)
{
    RectTransform& rect = Placed(runtime, name, parent, position, size);
    // With anchor and pivot at the same point, position is the offset between matching points of
    // the two rects: anchor {1, 1} with position {-20, -20} leaves a gap of 20 units to the
    // parent's top and right edges.
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(anchor);
    return rect;
}

Vantu::UI::LocalizedText& Label(RectTransform& rect, int fontSize, const char* key)
{
    auto& label = rect.GetGameObject().AddComponent<Vantu::UI::LocalizedText>();
    label.SetFontSize(fontSize);
    label.SetColor(UIStyle::Palette::Text);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    // The text must not take the pointer, or a caption would cover the button it lies on.
    label.SetRaycastTarget(false);
    if (fontSize >= UIStyle::FontSize::Button)
    {
        DisplayText(label);
    }
    if (key != nullptr)
    {
        label.SetText(key);
    }
    return label;
}

void Ribbon(engine::Runtime& runtime, engine::Transform* parent, Vector2 position, float width)
{
    auto& image =
        Placed(runtime, "Ribbon", parent, position, {width, 84.0f}).GetGameObject().AddComponent<engine::Image>();
    image.SetType(engine::ImageType::Sliced);
    image.SetRaycastTarget(false);
    // Off until there is a sprite to show, so that no blank rectangle is drawn in the meantime.
    image.SetEnabled(false);
    ArtSprites::Of(runtime).Show(image, ArtNames::RIBBON);
}

RectTransform& TitledPanel(engine::Runtime& runtime, RectTransform& root, Vector2 size, const char* titleKey)
{
    RectTransform& panel = Placed(runtime, "Panel", &root, {0.0f, 0.0f}, size);
    Panel(panel, UIStyle::Palette::Panel, UIStyle::Radius::Panel);
    // Positions count from the panel's centre, so half the height is the top edge. For a panel
    // 1000 high, top is 500, the ribbon's centre lies at 436 and the title's at 430.
    const float top = size.y * 0.5f;
    Ribbon(runtime, &panel, {0.0f, top - 64.0f}, 520.0f);
    Label(Placed(runtime, "Title", &panel, {0.0f, top - 70.0f}, {600.0f, UIStyle::Size::TitleHeight}),
          UIStyle::FontSize::Title, titleKey);
    return panel;
}

engine::Image& ArtIcon(engine::Runtime& runtime, const char* name, engine::Transform* parent, Vector2 position,
                       Vector2 size, const char* art)
{
    auto& image = Placed(runtime, name, parent, position, size).GetGameObject().AddComponent<engine::Image>();
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    image.SetEnabled(false);
    ArtSprites::Of(runtime).Show(image, art);
    return image;
}

void DisplayText(engine::TextGraphic& text)
{
    text.SetFont(Vantu::OsFont::Display(text.GetRuntime()));
    text.SetOutline(UIStyle::OUTLINE_WIDTH, UIStyle::Palette::Outline);
}

void Panel(RectTransform& rect, engine::Color color, float radius)
{
    auto& image = rect.GetGameObject().AddComponent<engine::Image>();
    image.SetColor(color);
    // With a radius of zero the image stays a plain rectangle in the given colour and no atlas art
    // is bound.
    if (radius > 0.0f)
    {
        // A shape at the default density, where one pixel is one UI unit.
        image.SetSprite(engine::Sprite::CreateShape(std::string(rect.GetGameObject().GetName()),
                                                    engine::SpriteShape::RoundedBox, rect.GetSizeDelta(), 100.0f,
                                                    radius));
        image.SetType(engine::ImageType::Sliced);
        // The drawn shape stands in until the atlas art arrives (or for good, without the atlas).
        if (std::optional<std::string> sprite = UIAtlas::RoundedBoxFor(radius))
        {
            image.BindAtlasSprite(UIAtlas::TAG, *sprite);
        }
    }
}

void Clicks(engine::Button& button)
{
    // Buttons that lead back sound as a way back; every other press is a selection.
    static constexpr std::string_view WAYS_BACK[] = {"Close", "Back", "Cancel", "Decline"};
    const std::string& name = button.GetGameObject().GetName();
    auto& audio = button.GetGameObject().AddComponent<AudioWrappers::ButtonAudio>();
    // The whole object name must match, so renaming a button can change its sound: "Close" sounds
    // as a way back, "CloseButton" as a selection.
    audio.buttonSound = std::find(std::begin(WAYS_BACK), std::end(WAYS_BACK), name) != std::end(WAYS_BACK)
                            ? AudioWrappers::ButtonAudio::ButtonSound::Back
                            : AudioWrappers::ButtonAudio::ButtonSound::Select;
}

RectTransform& Button(engine::Runtime& runtime, const char* name, engine::Transform* parent, Vector2 position,
                      Vector2 size, engine::Color color, const char* key, std::function<void()> onClick,
                      const char* captionTag)
{
    RectTransform& button = Placed(runtime, name, parent, position, size);
    Panel(button, color, UIStyle::Radius::Button);
    auto& pressable = button.GetGameObject().AddComponent<engine::Button>();
    pressable.OnClick().AddListener(std::move(onClick));
    Clicks(pressable);
    // The pushed-in box while pressed, once the atlas art is there.
    button.GetRuntime().GetServer<engine::SpriteAtlasManager>().RequestSprite(
        UIAtlas::TAG, ArtNames::BUTTON_PRESSED, [target = engine::Ref<engine::Button>(&pressable)](auto sprite) {
            if (engine::Button* pressed = target.Get())
            {
                pressed->SetPressedSprite(std::move(sprite));
            }
        });
    RectTransform& caption = Stretched(runtime, "Label", &button);
    Label(caption, UIStyle::FontSize::Button, key);
    if (captionTag != nullptr)
    {
        Tagged<Vantu::UI::LocalizedLabelTag>(caption, captionTag);
    }
    return button;
}

} // namespace UIBuild
