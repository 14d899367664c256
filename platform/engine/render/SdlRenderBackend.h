#pragma once

#include <unordered_map>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine
{

/// The part of the SDL2 backends that draws through an SDL_Renderer: geometry, textures uploaded on
/// first use and again when their pixels change, read-back. Subclasses own the renderer's target.
class SdlRenderBackend : public RenderBackend
{
public:
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    bool IsDrawing() const override { return true; }
    void BeginFrame(float r, float g, float b, float a) override;
    void SetClip(const std::optional<ClipRect>& clip) override;
    void DrawTriangles(std::span<const RenderVertex> vertices, std::span<const int> indices,
                       const Texture2D* texture) override;
    void EndFrame() override;
    std::optional<PixelBuffer> ReadPixels() override;

protected:
    SdlRenderBackend() = default;
    /// Takes ownership of the renderer (null is allowed: the backend then draws nothing).
    void SetRenderer(SDL_Renderer* renderer);
    /// Destroys the renderer and its textures; a subclass calls it before freeing the renderer's target.
    void ReleaseRenderer();
    SDL_Renderer* GetRenderer() const { return m_renderer; }
    /// Called at the end of every frame, after unused textures were released (a window presents here).
    virtual void Present() {}

private:
    struct CachedTexture
    {
        SDL_Texture* texture = nullptr;
        unsigned version = 0;
        int lastUsedFrame = 0;
    };

    SDL_Texture* Upload(const Texture2D& texture);
    void ReleaseUnusedTextures();

    SDL_Renderer* m_renderer = nullptr;
    std::unordered_map<int, CachedTexture> m_textures;
    int m_frame = 0;
};

} // namespace engine
