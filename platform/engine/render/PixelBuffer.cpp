#include "engine/render/PixelBuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine
{
namespace
{

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

} // namespace

PixelBuffer PixelBuffer::Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    PixelBuffer buffer;
    buffer.width = std::max(width, 0);
    buffer.height = std::max(height, 0);
    buffer.rgba.resize(static_cast<std::size_t>(buffer.width) * buffer.height * 4);
    for (std::size_t i = 0; i < buffer.rgba.size(); i += 4)
    {
        buffer.rgba[i] = r;
        buffer.rgba[i + 1] = g;
        buffer.rgba[i + 2] = b;
        buffer.rgba[i + 3] = a;
    }
    return buffer;
}

std::optional<PixelBuffer> PixelBuffer::Load(const std::string& path)
{
    SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded)
    {
        Log::Error("Could not load image " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!converted)
    {
        Log::Error("Could not convert image " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    PixelBuffer buffer;
    buffer.width = converted->w;
    buffer.height = converted->h;
    buffer.rgba.resize(static_cast<std::size_t>(buffer.width) * buffer.height * 4);
    for (int y = 0; y < buffer.height; ++y)
    {
        std::memcpy(buffer.rgba.data() + static_cast<std::size_t>(y) * buffer.width * 4,
                    static_cast<const std::uint8_t*>(converted->pixels) +
                        static_cast<std::size_t>(y) * converted->pitch,
                    static_cast<std::size_t>(buffer.width) * 4);
    }
    return buffer;
}

bool PixelBuffer::SavePng(const std::string& path) const
{
    if (IsEmpty())
    {
        Log::Error("Could not save image " + path + ": the image is empty");
        return false;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                          width * 4, SDL_PIXELFORMAT_RGBA32),
                       SDL_FreeSurface);
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0)
    {
        Log::Error("Could not save image " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

std::uint32_t PixelBuffer::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
    {
        return 0;
    }
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) | (std::uint32_t{rgba[i + 2]} << 8) |
           std::uint32_t{rgba[i + 3]};
}

} // namespace engine
