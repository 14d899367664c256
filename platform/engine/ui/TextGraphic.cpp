/*
 * Turns a label's text and style into a cached texture and draws it aligned in the label's rect.
 * Measuring and drawing build their runs and layout settings through the same helpers: measuring
 * passes scale 1, so results are in UI units, while drawing passes the canvas scale and divides
 * the texture's size back afterwards. The setters mark the cache dirty, and the next Draw rebuilds
 * it.
 */
#include "engine/ui/TextGraphic.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIServer.h"

namespace engine
{

Font* TextGraphic::ResolveFont()
{
    return m_font ? m_font.get() : GetRuntime().GetServer<UIServer>().GetDefaultFont();
}

std::string TextGraphic::GetShownText() const
{
    return m_richText ? TextMarkup::StripTags(m_text, &GetRuntime().GetServer<UIServer>().GetInlineSpriteTexts())
                      : m_text;
}

std::vector<TextRun> TextGraphic::Runs(float scale) const
{
    TextStyle base;
    base.size = m_fontSize;
    base.bold = m_bold;
    std::vector<TextRun> runs =
        m_richText ? TextMarkup::Parse(m_text, base, &GetRuntime().GetServer<UIServer>().GetInlineSpriteTexts())
                   : std::vector<TextRun>{TextRun{m_text, base}};
    // Sizes, the label's and those in tags, are UI units.
    for (TextRun& run : runs)
    {
        // Rounding could give 0 for tiny text, so 1 pixel is the floor: size 24 at scale 1.5
        // becomes 36, size 1 at 0.3 becomes 1.
        run.style.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.style.size) * scale)));
    }
    return runs;
}

TextLayoutSettings TextGraphic::Layout(float scale)
{
    TextLayoutSettings settings;
    settings.lineSpacing = m_lineSpacing;
    settings.outline = static_cast<int>(std::lround(m_outlineWidth * scale));
    settings.outlineColor = m_outlineColor;
    // TextAnchor is declared row by row in three columns, so MiddleRight (5) gives column 5 % 3 =
    // 2, the right; Draw gets row 5 / 3 = 1, the middle.
    const int column = static_cast<int>(m_alignment) % 3;
    settings.alignment =
        column == 0 ? TextAlignment::Left : (column == 1 ? TextAlignment::Center : TextAlignment::Right);
    const RectTransform* rect = GetRectTransform();
    if (m_wrap && rect)
    {
        // A maximum width of 0 means no wrapping (GetPreferredWidth relies on that), so a
        // collapsed rect must still give at least 1.
        settings.maxWidth = std::max(rect->GetRect().width * scale, 1.0f);
    }
    return settings;
}

float TextGraphic::GetPreferredWidth()
{
    Font* font = ResolveFont();
    if (!font)
    {
        return 0.0f;
    }
    TextLayoutSettings settings = Layout(1.0f);
    settings.maxWidth = 0.0f;
    return TextRasterizer::Measure(*font, Runs(1.0f), settings).x;
}

float TextGraphic::GetPreferredHeight()
{
    Font* font = ResolveFont();
    return font ? TextRasterizer::Measure(*font, Runs(1.0f), Layout(1.0f)).y : 0.0f;
}

void TextGraphic::Draw(const UIDrawContext& context)
{
    const RectTransform* rectTransform = GetRectTransform();
    Font* font = ResolveFont();
    if (!rectTransform || !font || m_text.empty())
    {
        return;
    }
    const float scale = context.scale > 0.0f ? context.scale : 1.0f;
    const TextLayoutSettings settings = Layout(scale);
    // The rect's width, the canvas scale and the default font can change without a setter here
    // running, so they are compared beside the dirty flag.
    if (!m_cache || m_dirty || scale != m_cacheScale || settings.maxWidth != m_cacheMaxWidth || font != m_cacheFont)
    {
        m_cache = std::make_shared<Texture2D>("text", TextRasterizer::Render(*font, Runs(scale), settings));
        m_dirty = false;
        m_cacheScale = scale;
        m_cacheMaxWidth = settings.maxWidth;
        m_cacheFont = font;
    }
    if (m_cache->GetWidth() <= 0 || m_cache->GetHeight() <= 0)
    {
        return;
    }
    const Rect rect = rectTransform->GetRect();
    // Back to UI units: a picture 300 pixels wide at scale 1.5 covers 200 units.
    const Vector2 size{static_cast<float>(m_cache->GetWidth()) / scale,
                       static_cast<float>(m_cache->GetHeight()) / scale};
    const int column = static_cast<int>(m_alignment) % 3;
    const int row = static_cast<int>(m_alignment) / 3;
    const float x = column == 0 ? rect.XMin() : (column == 1 ? rect.Center().x - size.x * 0.5f : rect.XMax() - size.x);
    const float y = row == 0 ? rect.YMax() - size.y : (row == 1 ? rect.Center().y - size.y * 0.5f : rect.YMin());
    context.painter.DrawTexture(m_cache.get(), Rect(x, y, size.x, size.y), Rect(0.0f, 0.0f, 1.0f, 1.0f),
                                rectTransform->LocalToWorldMatrix(), GetDrawColor(context.alpha));
}

} // namespace engine
