/*
 * Picks one of two fonts for each new text. Awake must run before SetText, since it stores both
 * fonts.
 */
#include "framework/ui/localisation/FallbackFontText.h"

#include "framework/ui/localisation/OsFont.h"

namespace Vantu
{

void FallbackFontText::Awake()
{
    engine::Text::Awake();
    m_preferredFont = GetFont();
    m_systemFont = OsFont::SansSerif(GetRuntime());
}

bool FallbackFontText::NeedsSystemFont(const std::string& text)
{
    // UTF-8 sequences below U+0180 are one byte, or the two-byte leads 0xC2..0xC5.
    for (unsigned char byte : text)
    {
        // Continuation bytes are at most 0xBF, so they never trigger this. U+00E9 is C3 A9 and
        // stays; U+0180 is C6 80 and switches.
        if (byte >= 0xC6)
        {
            return true;
        }
    }
    return false;
}

void FallbackFontText::SetText(std::string text)
{
    const std::shared_ptr<engine::Font>& wanted = NeedsSystemFont(text) ? m_systemFont : m_preferredFont;
    if (wanted != GetFont())
    {
        SetFont(wanted);
    }
    engine::Text::SetText(std::move(text));
}

} // namespace Vantu
