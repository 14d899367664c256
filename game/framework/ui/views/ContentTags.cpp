/*
 * Each tag unpacks a content value from std::any and writes it to a component or the transform of
 * its own object. Some tags find their component, or record a starting alpha or size, in OnAwake,
 * which therefore has to run before SetContent; others look the component up on each call. A
 * missing component is skipped quietly, while a value of the wrong type throws from std::any_cast,
 * except in the label tags, which turn any type into text, and the material tag, which falls back
 * to no material.
 */
#include "framework/ui/views/ContentTags.h"

#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/ui/localisation/LocalizedText.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "framework/utilities/TextForm.h"

namespace Vantu::UI
{

namespace
{

// The stored type must be exactly T, as std::any makes no conversions; text is left untouched on a
// mismatch.
template <typename T>
bool TryTextOf(const std::any& value, std::optional<std::string>& text)
{
    if (value.type() != typeid(T))
    {
        return false;
    }
    text = TextForm::Of(std::any_cast<const T&>(value));
    return true;
}

template <typename... T>
std::optional<std::string> TextOfAny(const std::any& value)
{
    std::optional<std::string> text;
    // The fold over || stops at the first type that matches, so at most one conversion runs. If
    // none matches, text stays empty, which tells the caller that the type is not supported.
    [[maybe_unused]] const bool found = (TryTextOf<T>(value, text) || ...);
    return text;
}

} // namespace

void GraphicAlphaTag::OnAwake()
{
    m_graphic = GetComponent<engine::Graphic>();
    if (const engine::Graphic* graphic = m_graphic.Get())
    {
        // Without a graphic the initial alpha keeps its default of 1.
        m_initialAlpha = graphic->GetColor().a;
    }
}

void GraphicAlphaTag::ApplyAlpha(float alpha)
{
    engine::Graphic* graphic = m_graphic.Get();
    if (graphic == nullptr)
    {
        return;
    }
    engine::Color color = graphic->GetColor();
    // Multiplying uses the alpha saved at creation, not the current one, so repeated calls do not
    // add up: with an initial 0.5, applying 0.5 twice gives 0.25 both times.
    color.a = m_multiplyWithInitialValue ? alpha * m_initialAlpha : alpha;
    graphic->SetColor(color);
}

void AlphaTag::SetContent(const std::any& value)
{
    ApplyAlpha(std::any_cast<float>(value));
}

void AlphaToggleTag::SetContent(const std::any& value)
{
    ApplyAlpha(std::any_cast<bool>(value) ? m_trueAlpha : m_falseAlpha);
}

void CanvasGroupAlphaTag::SetContent(const std::any& value)
{
    // Unpacked before the lookup, so a value of the wrong type throws even when the object has no
    // canvas group.
    const float alpha = std::any_cast<float>(value);
    if (engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>())
    {
        group->SetAlpha(alpha);
    }
}

void ColorTag::SetContent(const std::any& value)
{
    const engine::Color color = std::any_cast<engine::Color>(value);
    if (engine::Graphic* graphic = GetComponent<engine::Graphic>())
    {
        graphic->SetColor(color);
    }
}

void ColorToggleTag::OnAwake()
{
    m_graphic = GetComponent<engine::Graphic>();
}

void ColorToggleTag::SetContent(const std::any& value)
{
    const bool on = std::any_cast<bool>(value);
    if (engine::Graphic* graphic = m_graphic.Get())
    {
        graphic->SetColor(on ? m_trueColor : m_falseColor);
    }
}

void FillTag::OnAwake()
{
    m_image = GetComponent<engine::Image>();
}

void FillTag::SetContent(const std::any& value)
{
    const float amount = std::any_cast<float>(value);
    if (engine::Image* image = m_image.Get())
    {
        image->SetFillAmount(amount);
    }
}

// The two components are independent: an object with both gets the value on both.
void InteractableTag::SetContent(const std::any& value)
{
    const bool interactable = std::any_cast<bool>(value);
    if (engine::Button* button = GetComponent<engine::Button>())
    {
        button->SetInteractable(interactable);
    }
    if (engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>())
    {
        group->SetInteractable(interactable);
    }
}

std::string LabelTag::TextOf(const std::any& value)
{
    if (!value.has_value())
    {
        return "null";
    }
    if (std::optional<std::string> text =
            TextOfAny<std::string, const char*, int, unsigned, std::int64_t, std::uint64_t, float, double, bool>(value))
    {
        return *text;
    }
    // Reached for types outside the list above, such as short; the name inside the brackets is
    // whatever the compiler reports for the type.
    return fmt::format("<{}>", value.type().name());
}

void LabelTag::SetContent(const std::any& value)
{
    SetText(TextOf(value));
}

// Writes to both kinds of label when both are present, unlike LocalizedLabelTag, where the rich
// one takes precedence.
void LabelTag::SetText(const std::string& text)
{
    if (engine::Text* plain = GetComponent<engine::Text>())
    {
        plain->SetText(text);
    }
    if (engine::RichText* rich = GetComponent<engine::RichText>())
    {
        rich->SetText(text);
    }
}

void LocalizedLabelTag::SetContent(const std::any& value)
{
    // Rejected here because TextOf would turn a null into the text "null", which would then be
    // used as a key.
    if (!value.has_value())
    {
        throw std::invalid_argument("LocalizedLabelTag needs a key, not null");
    }
    const std::string key = LabelTag::TextOf(value);
    if (LocalizedTextMeshProText* rich = GetComponent<LocalizedTextMeshProText>())
    {
        rich->SetText(key);
    }
    else if (LocalizedText* plain = GetComponent<LocalizedText>())
    {
        plain->SetText(key);
    }
}

void MaterialTag::OnAwake()
{
    m_graphic = GetComponent<engine::Graphic>();
}

void MaterialTag::SetContent(const std::any& value)
{
    engine::Graphic* graphic = m_graphic.Get();
    if (graphic == nullptr)
    {
        return;
    }
    // The pointer form of any_cast answers null instead of throwing, so a null or a value of
    // another type clears the material.
    const auto* material = std::any_cast<std::shared_ptr<engine::Material>>(&value);
    graphic->SetMaterial(material != nullptr ? *material : nullptr);
}

void ProgressBarTag::OnAwake()
{
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform()))
    {
        const engine::Rect bounds = rect->GetRect();
        // Taken once as the full length of the bar; later size changes made elsewhere are not
        // picked up.
        m_size = m_direction == engine::RectAxis::Horizontal ? bounds.width : bounds.height;
    }
}

void ProgressBarTag::SetContent(const std::any& value)
{
    const float progress = std::any_cast<float>(value);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform()))
    {
        // Scales the saved size rather than the current one, so the bar can grow back after
        // shrinking. With a saved size of 200, 0.25 gives 50 and 1.5 is clamped to give 200.
        rect->SetSizeWithCurrentAnchors(m_direction, std::clamp(progress, 0.0f, 1.0f) * m_size);
    }
}

void ScaleTag::SetContent(const std::any& value)
{
    GetTransform().SetLocalScale(std::any_cast<engine::Vector3>(value));
}

void SpriteTag::SetContent(const std::any& value)
{
    std::shared_ptr<engine::Sprite> sprite;
    // An empty value must skip the cast, which would throw on it; the sprite then stays null and
    // clears the image.
    if (value.has_value())
    {
        sprite = std::any_cast<std::shared_ptr<engine::Sprite>>(value);
    }
    if (engine::Image* image = GetComponent<engine::Image>())
    {
        image->SetSprite(sprite);
        // Comes after SetSprite because the native size is that of the sprite now assigned.
        if (m_setNativeSize)
        {
            image->SetNativeSize();
        }
    }
}

void VisibilityTag::SetContent(const std::any& value)
{
    // With m_isInverted set, true hides the object and false shows it; otherwise the value applies
    // as it is.
    GetGameObject().SetActive(std::any_cast<bool>(value) != m_isInverted);
}

} // namespace Vantu::UI
