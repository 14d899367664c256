/*
 * Draws indexed triangles through an SDL_Renderer and keeps a cache of uploaded textures, keyed by
 * instance ID. DrawTriangles gets its texture from Upload, which stamps the cache entry with the
 * current frame number; EndFrame advances that number and drops entries left unused too long
 * before presenting. The renderer and its textures live and die together, so SetRenderer and the
 * destructor both go through ReleaseRenderer. Without a renderer, draws do nothing and ReadPixels
 * answers nullopt.
 */
#include "engine/render/SdlRenderBackend.h"

#include <algorithm>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine
{
namespace
{

// A texture not drawn for this many frames is released; a later draw uploads it again.
constexpr int TEXTURE_KEEP_FRAMES = 120;

Uint8 ToByte(float component)
{
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
    // The clamp keeps out-of-range colours from overflowing the byte.
    return static_cast<Uint8>(std::clamp(component, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

SdlRenderBackend::~SdlRenderBackend()
{
    ReleaseRenderer();
}

void SdlRenderBackend::ReleaseRenderer()
{
    // Textures go first, because destroying an SDL renderer also frees its textures and would
    // leave these pointers dangling. A second call finds an empty map and a null renderer, so a
    // subclass and the base destructor can both call this.
    for (auto& [id, cached] : m_textures)
    {
        SDL_DestroyTexture(cached.texture);
    }
    m_textures.clear();
    if (m_renderer)
    {
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    }
}

void SdlRenderBackend::SetRenderer(SDL_Renderer* renderer)
{
    ReleaseRenderer();
    m_renderer = renderer;
    if (m_renderer)
    {
        // Applies to triangles without a texture; textured ones use the blend mode set in Upload.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
}

void SdlRenderBackend::BeginFrame(float r, float g, float b, float a)
{
    if (!m_renderer)
    {
        return;
    }
    // The clip outlives a frame in SDL, so one left set would still cut off this frame's draws.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    SDL_RenderClear(m_renderer);
}

void SdlRenderBackend::SetClip(const std::optional<ClipRect>& clip)
{
    if (!m_renderer)
    {
        return;
    }
    if (!clip)
    {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const SDL_Rect rect{clip->x, clip->y, std::max(clip->width, 0), std::max(clip->height, 0)};
    SDL_RenderSetClipRect(m_renderer, &rect);
}

SDL_Texture* SdlRenderBackend::Upload(const Texture2D& texture)
{
    const PixelBuffer& pixels = texture.GetPixels();
    if (pixels.IsEmpty())
    {
        return nullptr;
    }
    CachedTexture& cached = m_textures[texture.GetInstanceID()];
    cached.lastUsedFrame = m_frame;
    // The cached copy serves until the version changes. The filter mode is applied only on upload,
    // so a change to it shows once the texture is uploaded again.
    if (cached.texture && cached.version == texture.GetVersion())
    {
        return cached.texture;
    }
    if (cached.texture)
    {
        SDL_DestroyTexture(cached.texture);
    }
    cached.texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    cached.version = texture.GetVersion();
    // The entry stays with a null texture, so the next draw tries again.
    if (!cached.texture)
    {
        Log::Error(std::string("Could not create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(cached.texture, nullptr, pixels.rgba.data(), pixels.width * 4);
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(cached.texture,
                            texture.GetFilterMode() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return cached.texture;
}

void SdlRenderBackend::DrawTriangles(std::span<const RenderVertex> vertices, std::span<const int> indices,
                                     const Texture2D* texture)
{
    if (!m_renderer || vertices.empty() || indices.empty())
    {
        return;
    }
    std::vector<SDL_Vertex> converted;
    converted.reserve(vertices.size());
    for (const RenderVertex& v : vertices)
    {
        converted.push_back(SDL_Vertex{
            SDL_FPoint{v.x, v.y}, SDL_Color{ToByte(v.r), ToByte(v.g), ToByte(v.b), ToByte(v.a)}, SDL_FPoint{v.u, v.v}});
    }
    // When Upload answers null, the triangles are still drawn, in their plain vertex colours.
    SDL_Texture* sdlTexture = texture ? Upload(*texture) : nullptr;
    if (SDL_RenderGeometry(m_renderer, sdlTexture, converted.data(), static_cast<int>(converted.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0)
    {
        Log::Error(std::string("Could not draw geometry: ") + SDL_GetError());
    }
}

void SdlRenderBackend::ReleaseUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();)
    {
        // EndFrame advances m_frame first, so a texture last drawn in frame 10 goes when m_frame
        // reaches 131 (121 > 120), after 120 frames without use.
        if (m_frame - it->second.lastUsedFrame > TEXTURE_KEEP_FRAMES)
        {
            SDL_DestroyTexture(it->second.texture);
            it = m_textures.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void SdlRenderBackend::EndFrame()
{
    ++m_frame;
    ReleaseUnusedTextures();
    if (m_renderer)
    {
        Present();
    }
}

std::optional<PixelBuffer> SdlRenderBackend::ReadPixels()
{
    if (!m_renderer)
    {
        return std::nullopt;
    }
    PixelBuffer buffer;
    buffer.width = GetWidth();
    buffer.height = GetHeight();
    // Widened to size_t before multiplying, so large sizes do not overflow int. Rows are packed at
    // width * 4 bytes, matching the pitch passed below.
    buffer.rgba.resize(static_cast<std::size_t>(buffer.width) * buffer.height * 4);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, buffer.rgba.data(), buffer.width * 4) != 0)
    {
        Log::Error(std::string("Could not read the frame's pixels: ") + SDL_GetError());
        return std::nullopt;
    }
    return buffer;
}

} // namespace engine
