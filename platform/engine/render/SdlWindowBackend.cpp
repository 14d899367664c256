#include "engine/render/SdlWindowBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine
{

namespace
{
/// The display libraries (session bus, X11, the GL driver) keep allocations for the life of the process,
/// made when the window opens and at its first presents; they are not ours to free, so the leak checker
/// ignores what is allocated while one of these lives.
struct DisplayLibraryScope
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler disabler;
#endif
};
} // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(const std::string& title, int width, int height)
{
    [[maybe_unused]] DisplayLibraryScope displayLibraries;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Log::Error(std::string("Could not start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE);
    if (!window)
    {
        Log::Error(std::string("Could not open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
    {
        // Virtual displays often have no accelerated renderer; the software one always works.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer)
    {
        Log::Error(std::string("Could not create a renderer for the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend(window));
    backend->SetRenderer(renderer);
    return backend;
}

SdlWindowBackend::SdlWindowBackend(SDL_Window* window) : m_window(window) {}

SdlWindowBackend::~SdlWindowBackend()
{
    ReleaseRenderer();
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0)
    {
        SDL_Quit();
    }
}

int SdlWindowBackend::GetWidth() const
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(GetRenderer(), &width, &height);
    return width;
}

int SdlWindowBackend::GetHeight() const
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(GetRenderer(), &width, &height);
    return height;
}

unsigned SdlWindowBackend::GetWindowId() const
{
    return SDL_GetWindowID(m_window);
}

void SdlWindowBackend::Present()
{
    [[maybe_unused]] DisplayLibraryScope displayLibraries;
    SDL_RenderPresent(GetRenderer());
}

} // namespace engine
