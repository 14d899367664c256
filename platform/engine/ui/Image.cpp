/*
 * Draws a sprite, or a plain rectangle without one, whole, nine-sliced or partly filled. Draw
 * takes the local rect, fits it to the sprite's aspect if asked, and hands it with the screen
 * matrix and final colour to the branch for the image type. The slice and fill branches cut the
 * rect and the sprite's uv rect by the same fractions, so each piece shows its own part of the
 * art. Sprites without a texture are drawn as shapes, which have no uv to cut and so take separate
 * paths.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteAtlasManager.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{

// UI units per world unit of a sprite: at 100 pixels per unit one sprite pixel is one UI unit, at
// 50 it is two.
constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

// The smaller ratio is the largest scale at which both sides fit: a 50 x 50 sprite in a 200 x 100
// rect gets min(4, 2) = 2, so 100 x 100, centred with 50 free on either side. Empty sizes return
// the rect as it is, which avoids dividing by zero.
Rect FitAspect(const Rect& rect, Vector2 size)
{
    if (size.x <= 0.0f || size.y <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f)
    {
        return rect;
    }
    const float scale = std::min(rect.width / size.x, rect.height / size.y);
    const Vector2 fitted = size * scale;
    const Vector2 center = rect.Center();
    return Rect(center.x - fitted.x * 0.5f, center.y - fitted.y * 0.5f, fitted.x, fitted.y);
}

// The corners are fractions of r: (0.75, 0) to (1, 1) is its right quarter.
Rect SubRect(const Rect& r, float x0, float y0, float x1, float y1)
{
    return Rect(r.x + r.width * x0, r.y + r.height * y0, r.width * (x1 - x0), r.height * (y1 - y0));
}

// The point where the ray from the centre at angle (degrees) leaves the rect (or the ellipse in it).
Vector2 EdgePoint(const Rect& rect, float degrees, bool ellipse)
{
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 dir{std::cos(a), std::sin(a)};
    const Vector2 half = rect.Size() * 0.5f;
    if (ellipse)
    {
        return rect.Center() + Vector2{dir.x * half.x, dir.y * half.y};
    }
    // Distances along the ray to the vertical and the horizontal sides; the nearer one is where it
    // leaves. At 45 degrees with half size (50, 20) they are about 70.7 and 28.3, so the point
    // lies (20, 20) from the centre. A ray parallel to a pair of sides gets infinity, so the other
    // distance wins.
    const float tx = std::fabs(dir.x) > 1e-6f ? half.x / std::fabs(dir.x) : Mathf::Infinity;
    const float ty = std::fabs(dir.y) > 1e-6f ? half.y / std::fabs(dir.y) : Mathf::Infinity;
    return rect.Center() + dir * std::min(tx, ty);
}

} // namespace

Vector2 Image::GetPreferredSize() const
{
    return m_sprite ? m_sprite->GetSize() * (REFERENCE_PIXELS_PER_UNIT / m_sprite->GetPixelsPerUnit())
                    : Vector2::Zero();
}

void Image::SetNativeSize()
{
    RectTransform* rect = GetRectTransform();
    if (!rect || !m_sprite)
    {
        return;
    }
    // The anchors are brought together first, so that the size delta is the whole size and not an
    // addition to the span between them.
    rect->SetAnchorMax(rect->GetAnchorMin());
    rect->SetSizeDelta(GetPreferredSize());
}

void Image::BindAtlasSprite(const std::string& atlasTag, const std::string& spriteName)
{
    // The callback may run after this image is destroyed, so it holds a Ref and checks it instead
    // of capturing the raw pointer.
    GetRuntime().GetServer<SpriteAtlasManager>().RequestSprite(
        atlasTag, spriteName, [image = Ref<Image>(this)](std::shared_ptr<Sprite> sprite) {
            if (Image* target = image.Get())
            {
                target->SetSprite(std::move(sprite));
            }
        });
}

void Image::Draw(const UIDrawContext& context)
{
    const RectTransform* rectTransform = GetRectTransform();
    if (!rectTransform)
    {
        return;
    }
    Rect rect = rectTransform->GetRect();
    if (m_preserveAspect && m_sprite)
    {
        // Done before the switch, so that slices and fills also work on the fitted rect.
        rect = FitAspect(rect, m_sprite->GetSize());
    }
    const Matrix4x4 toScreen = rectTransform->LocalToWorldMatrix();
    const Color color = GetDrawColor(context.alpha);
    switch (m_type)
    {
    case ImageType::Simple: break;
    case ImageType::Sliced: DrawSliced(context, rect, toScreen, color); return;
    case ImageType::Filled: DrawFilled(context, rect, toScreen, color); return;
    }
    if (m_sprite)
    {
        context.painter.DrawSprite(*m_sprite, rect, toScreen, color);
    }
    else
    {
        context.painter.DrawTexture(nullptr, rect, Rect(0.0f, 0.0f, 1.0f, 1.0f), toScreen, color);
    }
}

void Image::DrawSliced(const UIDrawContext& context, const Rect& rect, const Matrix4x4& toScreen, Color color)
{
    Painter& painter = context.painter;
    if (!m_sprite)
    {
        painter.DrawTexture(nullptr, rect, Rect(0.0f, 0.0f, 1.0f, 1.0f), toScreen, color);
        return;
    }
    const float unitsPerPixel = REFERENCE_PIXELS_PER_UNIT / m_sprite->GetPixelsPerUnit();
    const Texture2D* texture = m_sprite->GetTexture().get();
    const Vector4 border = m_sprite->GetBorder();
    if (!texture)
    {
        if (m_sprite->GetShape() == SpriteShape::RoundedBox)
        {
            // The radius depends on the sprite and not on the rect: 8 at 50 pixels per unit gives
            // 16 UI units at any size.
            painter.DrawShape(SpriteShape::RoundedBox, rect, m_sprite->GetCornerRadius() * unitsPerPixel, toScreen,
                              color);
        }
        else
        {
            painter.DrawSprite(*m_sprite, rect, toScreen, color);
        }
        return;
    }
    if (border.x + border.y + border.z + border.w <= 0.0f)
    {
        painter.DrawSprite(*m_sprite, rect, toScreen, color);
        return;
    }
    // Borders keep their size; the middle stretches. Borders wider than the rect shrink to fit.
    const Vector2 size = m_sprite->GetSize();
    // Borders of 20 and 20 units in a rect 30 wide give 30 / 40 = 0.75, so each takes 15 and the
    // middle column has no width. The 1e-6 guards the division when both borders on an axis are
    // zero.
    const float shrinkX = std::min(1.0f, rect.width / std::max((border.x + border.z) * unitsPerPixel, 1e-6f));
    const float shrinkY = std::min(1.0f, rect.height / std::max((border.y + border.w) * unitsPerPixel, 1e-6f));
    const float xs[4] = {rect.XMin(), rect.XMin() + border.x * unitsPerPixel * shrinkX,
                         rect.XMax() - border.z * unitsPerPixel * shrinkX, rect.XMax()};
    const float ys[4] = {rect.YMin(), rect.YMin() + border.y * unitsPerPixel * shrinkY,
                         rect.YMax() - border.w * unitsPerPixel * shrinkY, rect.YMax()};
    // The same cuts as fractions of the sprite. The shrink is left out here, so a narrowed border
    // still shows all of its art.
    const float us[4] = {0.0f, border.x / size.x, 1.0f - border.z / size.x, 1.0f};
    const float vs[4] = {0.0f, border.y / size.y, 1.0f - border.w / size.y, 1.0f};
    const Rect uv = m_sprite->GetUvRect();
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const Rect part = Rect::MinMaxRect(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            // uv rows run down: the sprite's bottom is the uv rect's bottom edge.
            const Rect partUv(uv.x + uv.width * us[column], uv.y + uv.height * (1.0f - vs[row + 1]),
                              uv.width * (us[column + 1] - us[column]), uv.height * (vs[row + 1] - vs[row]));
            painter.DrawTexture(texture, part, partUv, toScreen, color);
        }
    }
}

void Image::DrawFilled(const UIDrawContext& context, const Rect& rect, const Matrix4x4& toScreen, Color color)
{
    Painter& painter = context.painter;
    // Past this point the rect has a real size, which the divisions by width and height at the end
    // rely on.
    if (m_fillAmount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f)
    {
        return;
    }
    const Texture2D* texture = m_sprite ? m_sprite->GetTexture().get() : nullptr;
    const Rect uv = m_sprite ? m_sprite->GetUvRect() : Rect(0.0f, 0.0f, 1.0f, 1.0f);
    const bool shaped = m_sprite && !texture && m_sprite->GetShape() != SpriteShape::Rectangle;
    if (m_fillMethod == FillMethod::Radial360)
    {
        static constexpr float START_ANGLES[4] = {270.0f, 0.0f, 90.0f, 180.0f};
        const float start = START_ANGLES[std::clamp(m_fillOrigin, 0, 3)];
        // Angles grow anticlockwise, so a clockwise fill sweeps negatively. A quarter fill from
        // the bottom runs from 270 down to 180 degrees and covers the lower left.
        const float sweep = 360.0f * m_fillAmount * (m_fillClockwise ? -1.0f : 1.0f);
        const bool ellipse = shaped && m_sprite->GetShape() == SpriteShape::Circle;
        // One step per 5 degrees or less: a sweep of 90 gives 18 steps, so 19 edge points after
        // the centre.
        const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 5.0f)));
        std::vector<Vector2> points{rect.Center()};
        for (int i = 0; i <= steps; ++i)
        {
            points.push_back(
                EdgePoint(rect, start + sweep * static_cast<float>(i) / static_cast<float>(steps), ellipse));
        }
        painter.DrawPolygon(points, toScreen, color, texture, rect, uv);
        return;
    }
    const float a = m_fillAmount;
    // Any origin other than 1 fills from the left or the bottom. At 0.25 the far side gives the
    // strip from 0.75 to 1.
    const bool fromFar = m_fillOrigin == 1;
    const Rect part = m_fillMethod == FillMethod::Horizontal
                          ? (fromFar ? SubRect(rect, 1.0f - a, 0.0f, 1.0f, 1.0f) : SubRect(rect, 0.0f, 0.0f, a, 1.0f))
                          : (fromFar ? SubRect(rect, 0.0f, 1.0f - a, 1.0f, 1.0f) : SubRect(rect, 0.0f, 0.0f, 1.0f, a));
    if (shaped)
    {
        // A shape is cut by clipping to the filled part's screen box.
        const Vector3 c0 = toScreen.MultiplyPoint3x4(part.Min());
        // The transform may mirror the rect, so the corners are sorted by min and max before they
        // form the clip box.
        const Vector3 c1 = toScreen.MultiplyPoint3x4(part.Max());
        painter.PushClip(
            Rect::MinMaxRect(std::min(c0.x, c1.x), std::min(c0.y, c1.y), std::max(c0.x, c1.x), std::max(c0.y, c1.y)));
        // The whole shape is drawn under the clip, so its outline keeps its proportions as the
        // fill changes.
        painter.DrawSprite(*m_sprite, rect, toScreen, color);
        painter.PopClip();
        return;
    }
    const float u0 = (part.x - rect.x) / rect.width;
    const float u1 = (part.XMax() - rect.x) / rect.width;
    const float v0 = (part.y - rect.y) / rect.height;
    const float v1 = (part.YMax() - rect.y) / rect.height;
    // Rect y runs up and uv y runs down, hence 1 - v1: the bottom quarter has v from 0 to 0.25 and
    // takes uv from 0.75 to 1.
    const Rect partUv(uv.x + uv.width * u0, uv.y + uv.height * (1.0f - v1), uv.width * (u1 - u0),
                      uv.height * (v1 - v0));
    painter.DrawTexture(texture, part, partUv, toScreen, color);
}

} // namespace engine
