#pragma once

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine
{

enum class ImageType
{
    Simple,
    /// Nine-slice for art with borders; a rounded-box shape keeps its corner radius in UI units.
    Sliced,
    Filled,
};

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360,
};

/// Shows a sprite (or a plain rectangle without one) over its rect, tinted by its colour.
class Image : public Graphic
{
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite)
    {
        m_sprite = std::move(sprite);
        LayoutInputChanged();
    }
    /// Shows the sprite of that name from a late-bound atlas once the atlas arrives; the current
    /// sprite stays until then, and for good when the atlas or the sprite cannot be had.
    void BindAtlasSprite(const std::string& atlasTag, const std::string& spriteName);
    ImageType GetType() const { return m_type; }
    void SetType(ImageType type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    /// Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
    int GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    float GetFillAmount() const { return m_fillAmount; }
    /// Clamped to [0, 1].
    void SetFillAmount(float amount) { m_fillAmount = Mathf::Clamp01(amount); }
    bool GetFillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    bool GetPreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }

    /// Sizes the rect to the sprite's pixel size at 100 pixels per unit; nothing without a sprite.
    void SetNativeSize();
    /// The sprite's size at 100 pixels per unit (zero without a sprite).
    Vector2 GetPreferredSize() const;

    void Draw(const UIDrawContext& context) override;

private:
    void DrawFilled(const UIDrawContext& context, const Rect& rect, const Matrix4x4& toScreen, Color color);
    void DrawSliced(const UIDrawContext& context, const Rect& rect, const Matrix4x4& toScreen, Color color);

    std::shared_ptr<Sprite> m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
};

} // namespace engine
