#pragma once

#include <memory>

#include "engine/render/SdlRenderBackend.h"

struct SDL_Surface;

namespace engine
{

/// Draws off-screen into an SDL surface through SDL's software renderer; needs no display.
class SdlSurfaceBackend final : public SdlRenderBackend
{
public:
    /// A surface of the given size; logs an error and answers null when SDL cannot make one.
    static std::unique_ptr<SdlSurfaceBackend> Create(int width, int height);
    ~SdlSurfaceBackend() override;

    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }

private:
    SdlSurfaceBackend(SDL_Surface* surface, int width, int height);

    SDL_Surface* m_surface;
    int m_width;
    int m_height;
};

} // namespace engine
