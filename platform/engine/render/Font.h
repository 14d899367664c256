#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"

struct _TTF_Font;

namespace engine
{

/// A TrueType font file, opened at each pixel size and style it is asked for.
class Font : public Object
{
public:
    /// Fails soft: a font whose file cannot be opened logs an error and measures and draws nothing.
    Font(std::string name, std::string path);
    ~Font() override;

    /// The first .ttf (by name) in dataPath/fonts, else DejaVu Sans from the system; null when neither exists.
    static std::shared_ptr<Font> LoadDefault(const std::string& dataPath);

    const std::string& GetPath() const { return m_path; }
    /// The SDL_ttf handle for a size and style (TTF_STYLE_* bits), or null when the file is unusable.
    _TTF_Font* GetHandle(int pixelSize, int style);

private:
    std::string m_path;
    std::map<std::pair<int, int>, _TTF_Font*> m_handles;
    bool m_started = false;
    bool m_failed = false;
};

} // namespace engine
