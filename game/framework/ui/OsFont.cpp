/*
 * Builds a new font object on each call, so sharing one is left to the caller.
 */
#include "framework/ui/OsFont.h"

namespace Vantu
{

std::shared_ptr<engine::Font> OsFont::CreateSansSerif()
{
    return std::make_shared<engine::Font>("sans-serif", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

} // namespace Vantu
