#include "framework/ui/localisation/OsFont.h"

#include "framework/kernel/SingletonRegistry.h"

namespace Vantu
{

namespace
{
struct SansSerifFont
{
    std::shared_ptr<engine::Font> font;
};
} // namespace

std::shared_ptr<engine::Font> OsFont::SansSerif(engine::Runtime& runtime)
{
    SansSerifFont& cached = SingletonRegistry::Of(runtime).Value<SansSerifFont>();
    if (cached.font == nullptr)
    {
        cached.font = std::make_shared<engine::Font>("sans-serif", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }
    return cached.font;
}

} // namespace Vantu
