#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/Font.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine
{

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The shared body of the plain and the rich text labels: a string drawn with SDL_ttf into its rect,
/// wrapped at the rect's width unless told otherwise, placed by its alignment. Font sizes are UI
/// units; glyphs are drawn at the canvas's pixel scale so they stay sharp.
class TextGraphic : public Graphic
{
public:
    const std::string& GetText() const { return m_text; }
    virtual void SetText(std::string text)
    {
        if (text != m_text)
        {
            m_text = std::move(text);
            m_dirty = true;
            LayoutInputChanged();
        }
    }
    /// The font, or null for the UI's default font.
    const std::shared_ptr<Font>& GetFont() const { return m_font; }
    void SetFont(std::shared_ptr<Font> font) { Change(m_font, std::move(font)); }
    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size) { Change(m_fontSize, std::max(size, 1)); }
    TextAnchor GetAlignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { Change(m_alignment, alignment); }
    bool GetWrap() const { return m_wrap; }
    void SetWrap(bool wrap) { Change(m_wrap, wrap); }
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { Change(m_lineSpacing, spacing); }
    bool GetBold() const { return m_bold; }
    void SetBold(bool bold) { Change(m_bold, bold); }
    /// An outline of that width in UI units (0: none) and colour around the glyphs, for text on art.
    float GetOutlineWidth() const { return m_outlineWidth; }
    void SetOutline(float width, Color color)
    {
        Change(m_outlineWidth, std::max(width, 0.0f));
        Change(m_outlineColor, color);
    }
    /// Whether markup tags are read (see TextMarkup) or shown as written.
    bool GetRichText() const { return m_richText; }
    void SetRichText(bool richText) { Change(m_richText, richText); }

    /// The text as the player reads it (tags removed when rich text is on).
    std::string GetShownText() const;
    /// Width of the text on one line, in UI units.
    float GetPreferredWidth();
    /// Height of the text wrapped at the rect's width (when wrapping), in UI units.
    float GetPreferredHeight();

    void Draw(const UIDrawContext& context) override;
    /// The picture of the text as last drawn; made again only when the text, its style, the
    /// drawing scale or the wrapping width changed. Null before the first draw.
    const Texture2D* GetRenderedTexture() const { return m_cache.get(); }

protected:
    explicit TextGraphic(bool richText) : m_richText(richText) {}

private:
    template <typename T>
    void Change(T& field, T value)
    {
        if (!(field == value))
        {
            field = std::move(value);
            m_dirty = true;
            LayoutInputChanged();
        }
    }
    Font* ResolveFont();
    std::vector<TextRun> Runs(float scale) const;
    TextLayoutSettings Layout(float scale);

    std::string m_text;
    std::shared_ptr<Font> m_font;
    int m_fontSize = 24;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;
    bool m_bold = false;
    float m_outlineWidth = 0.0f;
    Color m_outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_richText;

    // What the cached picture was made for, beside the fields above (m_dirty when one changed).
    std::shared_ptr<Texture2D> m_cache;
    bool m_dirty = true;
    float m_cacheScale = 0.0f;
    float m_cacheMaxWidth = 0.0f;
    const Font* m_cacheFont = nullptr;
};

} // namespace engine
