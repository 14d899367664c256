/*
 * Lets drawing code run without a display: draw, clip and frame calls are accepted and dropped,
 * while the size given at construction is still answered, so a Painter's y flip and clip
 * arithmetic keep working.
 */
#pragma once

#include "engine/render/RenderBackend.h"

namespace engine
{

/// The headless backend: keeps a size and draws nothing.
class NullRenderBackend final : public RenderBackend
{
public:
    NullRenderBackend(int width, int height) : m_width(width), m_height(height) {}

    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    bool IsDrawing() const override { return false; }
    void BeginFrame(float, float, float, float) override {}
    void SetClip(const std::optional<ClipRect>&) override {}
    void DrawTriangles(std::span<const RenderVertex>, std::span<const int>, const Texture2D*) override {}
    void EndFrame() override {}
    // No pixels exist here, so a caller must cope with an empty result.
    std::optional<PixelBuffer> ReadPixels() override { return std::nullopt; }

private:
    int m_width;
    int m_height;
};

} // namespace engine
