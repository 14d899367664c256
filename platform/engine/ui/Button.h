#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace engine
{

/// Tints of a button's target graphic by state.
struct ColorBlock
{
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// A pressable UI element: a click (press and release over it) invokes onClick when it is
/// interactable, its canvas groups are, and the component is enabled. Its target graphic (by default
/// the graphic on its object) shows the state through its transition tint.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerExitHandler
{
public:
    UIEvent<>& OnClick() { return m_onClick; }
    bool GetInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    /// Interactable itself and under interactable canvas groups.
    bool IsInteractable() const;
    Graphic* GetTargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { m_targetGraphic = graphic; }
    const ColorBlock& GetColors() const { return m_colors; }
    void SetColors(const ColorBlock& colors) { m_colors = colors; }
    bool IsPressed() const { return m_pressed; }
    /// The sprite an image target shows while pressed (null: its own sprite throughout).
    void SetPressedSprite(std::shared_ptr<Sprite> sprite) { m_pressedSprite = std::move(sprite); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

private:
    void UpdateTint();

    UIEvent<> m_onClick;
    bool m_interactable = true;
    bool m_pressed = false;
    Ref<Graphic> m_targetGraphic;
    ColorBlock m_colors;
    std::shared_ptr<Sprite> m_pressedSprite;
    std::shared_ptr<Sprite> m_releasedSprite;
    bool m_showsPressedSprite = false;
};

} // namespace engine
