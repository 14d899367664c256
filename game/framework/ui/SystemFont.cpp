/*
 * Gives a label the system font at creation; the first instance to wake creates the font and later
 * ones share it.
 */
#include "framework/ui/SystemFont.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/ui/OsFont.h"

namespace Vantu
{

std::shared_ptr<engine::Font> SystemFont::s_systemFont;

void SystemFont::OnAwake()
{
    if (s_systemFont == nullptr)
        s_systemFont = OsFont::CreateSansSerif();
    if (engine::Text* label = GetComponent<engine::Text>())
        label->SetFont(s_systemFont);
}

} // namespace Vantu
