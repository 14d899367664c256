/*
 * Builds an SDL surface with a software renderer on top and hands both to one backend object,
 * which frees them in reverse order. Drawing itself is inherited from the base class.
 */
#include "engine/render/SdlSurfaceBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine
{

std::unique_ptr<SdlSurfaceBackend> SdlSurfaceBackend::Create(int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        Log::Error("Off-screen surface needs a positive size");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
    {
        Log::Error(std::string("Could not create an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer)
    {
        Log::Error(std::string("Could not create the software renderer: ") + SDL_GetError());
        // No backend owns the surface yet, so it is freed by hand here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From here on the backend's
    // destructor frees the surface.
    std::unique_ptr<SdlSurfaceBackend> backend(new SdlSurfaceBackend(surface, width, height));
    backend->SetRenderer(renderer);
    return backend;
}

SdlSurfaceBackend::SdlSurfaceBackend(SDL_Surface* surface, int width, int height)
    : m_surface(surface), m_width(width), m_height(height)
{}

SdlSurfaceBackend::~SdlSurfaceBackend()
{
    // The renderer draws into the surface, so it goes first.
    ReleaseRenderer();
    SDL_FreeSurface(m_surface);
}

} // namespace engine
