/*
 * Opens a TrueType file through SDL_ttf on demand and keeps one handle per size and style until
 * the font is destroyed. Once the library fails to start or an open fails, m_failed makes
 * GetHandle answer null without trying again.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine
{
namespace
{

constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace

Font::Font(std::string name, std::string path) : Object(std::move(name)), m_path(std::move(path))
{
    m_started = TTF_Init() == 0;
    if (!m_started)
    {
        Log::Error(std::string("Could not start SDL_ttf: ") + TTF_GetError());
        m_failed = true;
    }
}

Font::~Font()
{
    // Handles must be closed while SDL_ttf is still running, so this comes before TTF_Quit, which
    // is called only to match a successful TTF_Init.
    for (auto& [key, handle] : m_handles)
    {
        TTF_CloseFont(handle);
    }
    if (m_started)
    {
        TTF_Quit();
    }
}

std::shared_ptr<Font> Font::LoadDefault(const std::string& dataPath)
{
    // Passing an error code makes a missing folder an empty listing instead of an exception.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(dataPath) / "fonts";
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".ttf")
        {
            found.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the choice repeatable.
    std::sort(found.begin(), found.end());
    if (!found.empty())
    {
        return std::make_shared<Font>(found.front().stem().string(), found.front().string());
    }
    if (std::filesystem::exists(SYSTEM_FONT, error))
    {
        return std::make_shared<Font>("DejaVuSans", SYSTEM_FONT);
    }
    Log::Error("No font found in " + folder.string() + " nor at " + SYSTEM_FONT);
    return nullptr;
}

_TTF_Font* Font::GetHandle(int pixelSize, int style)
{
    if (m_failed)
    {
        return nullptr;
    }
    // Clamping before the key is built lets sizes 0 and -5 share the handle for size 1.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(pixelSize, style);
    auto it = m_handles.find(key);
    if (it != m_handles.end())
    {
        return it->second;
    }
    TTF_Font* handle = TTF_OpenFont(m_path.c_str(), pixelSize);
    if (!handle)
    {
        Log::Error("Could not open font " + m_path + ": " + TTF_GetError());
        m_failed = true;
        return nullptr;
    }
    // The style is state of the handle itself, which is why it is part of the key.
    TTF_SetFontStyle(handle, style);
    m_handles.emplace(key, handle);
    return handle;
}

} // namespace engine
