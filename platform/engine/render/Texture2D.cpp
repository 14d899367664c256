/*
 * Wraps a pixel buffer whose first row is the top of the image, while callers count y from the
 * bottom, so both pixel accessors flip the row. Edits change only this buffer until the version is
 * raised.
 */
#include "engine/render/Texture2D.h"

#include <filesystem>

namespace engine
{

Texture2D::Texture2D(std::string name, PixelBuffer pixels) : Object(std::move(name)), m_pixels(std::move(pixels)) {}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path)
{
    std::optional<PixelBuffer> pixels = PixelBuffer::Load(path);
    if (!pixels)
    {
        return nullptr;
    }
    // The texture is named after the file without folder or extension: "ui/icon.png" becomes
    // "icon".
    return std::make_shared<Texture2D>(std::filesystem::path(path).stem().string(), std::move(*pixels));
}

Color Texture2D::GetPixel(int x, int y) const
{
    // In an image 4 rows high, y 0 reads row 3. The packed value holds red in its highest byte and
    // alpha in its lowest.
    const std::uint32_t p = m_pixels.GetPixel(x, m_pixels.height - 1 - y);
    return Color(Color32(static_cast<std::uint8_t>(p >> 24), static_cast<std::uint8_t>(p >> 16),
                         static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)));
}

void Texture2D::SetPixel(int x, int y, Color color)
{
    const int row = m_pixels.height - 1 - y;
    if (x < 0 || row < 0 || x >= m_pixels.width || row >= m_pixels.height)
    {
        return;
    }
    const Color32 c(color);
    const std::size_t i = (static_cast<std::size_t>(row) * m_pixels.width + x) * 4;
    m_pixels.rgba[i] = c.r;
    m_pixels.rgba[i + 1] = c.g;
    m_pixels.rgba[i + 2] = c.b;
    m_pixels.rgba[i + 3] = c.a;
}

} // namespace engine
