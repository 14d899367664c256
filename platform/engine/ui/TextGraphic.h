#pragma once

#include <memory>
#include <string>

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
            LayoutInputChanged();
        }
    }
    /// The font, or null for the UI's default font.
    const std::shared_ptr<Font>& GetFont() const { return m_font; }
    void SetFont(std::shared_ptr<Font> font)
    {
        m_font = std::move(font);
        LayoutInputChanged();
    }
    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size)
    {
        m_fontSize = std::max(size, 1);
        LayoutInputChanged();
    }
    TextAnchor GetAlignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment)
    {
        m_alignment = alignment;
        LayoutInputChanged();
    }
    bool GetWrap() const { return m_wrap; }
    void SetWrap(bool wrap)
    {
        m_wrap = wrap;
        LayoutInputChanged();
    }
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing)
    {
        m_lineSpacing = spacing;
        LayoutInputChanged();
    }
    bool GetBold() const { return m_bold; }
    void SetBold(bool bold)
    {
        m_bold = bold;
        LayoutInputChanged();
    }
    /// Whether markup tags are read (see TextMarkup) or shown as written.
    bool GetRichText() const { return m_richText; }
    void SetRichText(bool richText)
    {
        m_richText = richText;
        LayoutInputChanged();
    }

    /// The text as the player reads it (tags removed when rich text is on).
    std::string GetShownText() const;
    /// Width of the text on one line, in UI units.
    float GetPreferredWidth();
    /// Height of the text wrapped at the rect's width (when wrapping), in UI units.
    float GetPreferredHeight();

    void Draw(const UIDrawContext& context) override;

protected:
    explicit TextGraphic(bool richText) : m_richText(richText) {}

private:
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
    bool m_richText;

    std::shared_ptr<Texture2D> m_cache;
    std::string m_cacheKey;
};

} // namespace engine
