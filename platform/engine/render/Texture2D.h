#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/PixelBuffer.h"

namespace engine
{

enum class FilterMode
{
    Point,
    Bilinear,
};

/// An image the renderers draw from. Pixel edits become visible to backends after Apply().
class Texture2D : public Object
{
public:
    Texture2D(std::string name, PixelBuffer pixels);
    /// Reads a PNG; logs an error and answers null when the file cannot be read.
    static std::shared_ptr<Texture2D> Load(const std::string& path);

    int GetWidth() const { return m_pixels.width; }
    int GetHeight() const { return m_pixels.height; }
    const PixelBuffer& GetPixels() const { return m_pixels; }
    /// Pixel (x, y) with y up from the bottom row, as the engine counts; clear outside the image.
    Color GetPixel(int x, int y) const;
    /// Sets pixel (x, y) (y up); ignored outside the image. Call Apply() afterwards.
    void SetPixel(int x, int y, Color color);
    /// Publishes the pixel edits to the backends.
    void Apply() { ++m_version; }
    /// Changes with every Apply(), so backends know when to upload again.
    unsigned GetVersion() const { return m_version; }

    FilterMode GetFilterMode() const { return m_filterMode; }
    void SetFilterMode(FilterMode mode)
    {
        m_filterMode = mode;
        ++m_version;
    }

private:
    PixelBuffer m_pixels;
    unsigned m_version = 1;
    FilterMode m_filterMode = FilterMode::Bilinear;
};

} // namespace engine
