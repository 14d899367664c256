/*
 * Produces a square thumbnail by mapping each target pixel back into the source's centred square
 * and blending the four texels around that point. The crop is expressed as a scale and an offset
 * in texture coordinates, so cropping and resizing happen in a single pass.
 */
#include "framework/utilities/TextureExtensions.h"

#include <algorithm>
#include <cmath>

namespace Vantu
{

namespace
{

// The source at texture coordinates (u, v), v up, between the four nearest texel centres, clamped at the edges.
engine::Color GetPixelBilinear(const engine::Texture2D& texture, float u, float v)
{
    const int width = texture.GetWidth();
    const int height = texture.GetHeight();
    if (width <= 0 || height <= 0)
    {
        return engine::Color::Clear();
    }
    // Texel centres lie at half steps, hence the 0.5 shift. With width 4, u = 0.5 gives x = 1.5,
    // halfway between texels 1 and 2.
    const float x = u * static_cast<float>(width) - 0.5f;
    const float y = v * static_cast<float>(height) - 0.5f;
    // floor, unlike a plain cast, rounds negatives down: u = 0 gives x = -0.5, x0 = -1 and fx =
    // 0.5, which keeps the weight within 0 to 1. The clamp below then turns texel -1 into 0.
    const float x0 = std::floor(x);
    const float y0 = std::floor(y);
    const float fx = x - x0;
    const float fy = y - y0;
    auto texel = [&](float px, float py) {
        const int cx = std::clamp(static_cast<int>(px), 0, width - 1);
        const int cy = std::clamp(static_cast<int>(py), 0, height - 1);
        return texture.GetPixel(cx, cy);
    };
    const engine::Color bottom = engine::Color::Lerp(texel(x0, y0), texel(x0 + 1, y0), fx);
    const engine::Color top = engine::Color::Lerp(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), fx);
    return engine::Color::Lerp(bottom, top, fy);
}

} // namespace

std::shared_ptr<engine::Texture2D> TextureExtensions::CropToSquareAndResample(const engine::Texture2D& texture,
                                                                              int size)
{
    const int width = texture.GetWidth();
    const int height = texture.GetHeight();
    if (size < 1 || width <= 0 || height <= 0)
    {
        return std::make_shared<engine::Texture2D>(texture.GetName(), engine::PixelBuffer{});
    }

    // Only the longer side is scaled down. A 200 by 100 source gives scaleX = 0.5 and offsetX =
    // 0.25, so u runs from 0.25 up to just below 0.75 while v covers the full height.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (height < width)
    {
        scaleX = static_cast<float>(height) / static_cast<float>(width);
    }
    else if (width < height)
    {
        scaleY = static_cast<float>(width) / static_cast<float>(height);
    }
    const float offsetX = (1.0f - scaleX) / 2.0f;
    const float offsetY = (1.0f - scaleY) / 2.0f;

    auto result =
        std::make_shared<engine::Texture2D>(texture.GetName(), engine::PixelBuffer::Filled(size, size, 0, 0, 0, 0));
    const float side = static_cast<float>(size);
    for (int i = 0; i < size; ++i)
    {
        for (int j = 0; j < size; ++j)
        {
            const float u = offsetX + scaleX * static_cast<float>(j) / side;
            const float v = offsetY + scaleY * static_cast<float>(i) / side;
            // The column j is x and the row i is y, matching u and v above.
            result->SetPixel(j, i, GetPixelBilinear(texture, u, v));
        }
    }
    result->Apply();
    return result;
}

} // namespace Vantu
