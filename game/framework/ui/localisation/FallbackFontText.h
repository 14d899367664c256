#pragma once

#include <memory>
#include <string>

#include "engine/ui/Text.h"

namespace Vantu
{

/// A plain label that switches to the system font while its text holds a character from U+0180 on
/// (scripts beyond Latin), and back to its configured font otherwise.
class FallbackFontText : public engine::Text
{
public:
    void Awake() override;
    void SetText(std::string text) override;
    /// Whether a UTF-8 text holds a code point of 0x180 or more.
    static bool NeedsSystemFont(const std::string& text);

private:
    std::shared_ptr<engine::Font> m_preferredFont;
    std::shared_ptr<engine::Font> m_systemFont;
};

} // namespace Vantu
