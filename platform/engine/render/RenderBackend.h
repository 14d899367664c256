#pragma once

#include <optional>
#include <span>

#include "engine/render/PixelBuffer.h"

namespace engine
{

class Texture2D;

/// A vertex as backends take it: pixels from the top-left corner of the target, colour 0..1, uv 0..1.
struct RenderVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    float u = 0.0f;
    float v = 0.0f;
};

/// A clip rectangle in backend pixels (top-left origin).
struct ClipRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Where frames go: nowhere, a window or an off-screen surface. Draws arrive between BeginFrame and
/// EndFrame as indexed triangle lists.
class RenderBackend
{
public:
    virtual ~RenderBackend() = default;

    /// The target's size in pixels.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    /// False when the backend draws nothing, so callers can skip building geometry.
    virtual bool IsDrawing() const = 0;

    /// Starts a frame cleared to the colour (components 0..1).
    virtual void BeginFrame(float r, float g, float b, float a) = 0;
    /// Limits the following draws to the rectangle; nullopt lifts the limit.
    virtual void SetClip(const std::optional<ClipRect>& clip) = 0;
    /// Draws triangles; texture may be null for plain colour. Indices must lie inside vertices.
    virtual void DrawTriangles(std::span<const RenderVertex> vertices, std::span<const int> indices,
                               const Texture2D* texture) = 0;
    /// Ends the frame (a window shows it).
    virtual void EndFrame() = 0;
    /// The pixels drawn so far in this frame (call before EndFrame); nothing when the backend draws nothing.
    virtual std::optional<PixelBuffer> ReadPixels() = 0;
};

} // namespace engine
