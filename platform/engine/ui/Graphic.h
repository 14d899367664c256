#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Painter.h"

namespace engine
{

class Canvas;
class RectTransform;

/// What a UI graphic draws with: the painter, the alpha of the canvas groups above it, and the canvas's
/// scale factor (UI units to pixels).
struct UIDrawContext
{
    Painter& painter;
    float alpha = 1.0f;
    float scale = 1.0f;
};

/// Base of the UI's visible elements. It covers its rect transform; a graphic on an object without
/// one draws nothing and is never hit. The base draws nothing: a graphic that only catches pointers
/// can be this class itself.
class Graphic : public Component
{
public:
    Color GetColor() const { return m_color; }
    virtual void SetColor(Color color) { m_color = color; }
    /// Whether pointers can hit it.
    bool GetRaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }
    /// The material, or null for the default look; its "_Color" tints.
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
    /// A second colour multiplied in, for state transitions (a pressed button), kept apart from GetColor.
    Color GetTransitionTint() const { return m_transitionTint; }
    void SetTransitionTint(Color tint) { m_transitionTint = tint; }

    /// The rect transform on its object, or null.
    RectTransform* GetRectTransform() const;
    /// The nearest canvas above (or on) its object, or null.
    Canvas* GetCanvas() const;
    /// The colour drawn: colour, transition tint and material tint, alpha times groupAlpha.
    Color GetDrawColor(float groupAlpha) const;

    /// Whether a screen point (UI world space) falls on the graphic.
    virtual bool Raycast(Vector2 screenPoint) const;
    /// Draws the graphic over its rect.
    virtual void Draw(const UIDrawContext& context);

private:
    Color m_color = Color::White();
    Color m_transitionTint = Color::White();
    bool m_raycastTarget = true;
    std::shared_ptr<Material> m_material;
};

} // namespace engine
