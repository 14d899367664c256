/*
 * Hands out two fonts, each created on first request and then kept in the runtime's singleton
 * registry, so later calls return the same handle. The display font falls back to the sans-serif
 * one.
 */
#include "framework/ui/localisation/OsFont.h"

#include <filesystem>

#include "framework/kernel/SingletonRegistry.h"

namespace Vantu
{

namespace
{
// Both fonts have the same type, so each gets its own wrapper to be stored under.
struct SansSerifFont
{
    std::shared_ptr<engine::Font> font;
};
struct DisplayFont
{
    std::shared_ptr<engine::Font> font;
};
constexpr const char* DISPLAY_FONT_PATH = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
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

std::shared_ptr<engine::Font> OsFont::Display(engine::Runtime& runtime)
{
    DisplayFont& cached = SingletonRegistry::Of(runtime).Value<DisplayFont>();
    if (cached.font == nullptr)
    {
        std::error_code error;
        // The error_code overload reports failure as false instead of throwing. The fallback is
        // cached too, so a file installed later is not picked up.
        cached.font = std::filesystem::exists(DISPLAY_FONT_PATH, error)
                          ? std::make_shared<engine::Font>("display", DISPLAY_FONT_PATH)
                          : SansSerif(runtime);
    }
    return cached.font;
}

} // namespace Vantu
