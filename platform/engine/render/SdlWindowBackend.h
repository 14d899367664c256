#pragma once

#include <memory>
#include <string>

#include "engine/render/SdlRenderBackend.h"

struct SDL_Window;

namespace engine
{

/// Draws into an SDL2 window and shows each frame at its end.
class SdlWindowBackend final : public SdlRenderBackend
{
public:
    /// Opens a resizable window; logs an error and answers null when there is no display or SDL fails.
    static std::unique_ptr<SdlWindowBackend> Create(const std::string& title, int width, int height);
    ~SdlWindowBackend() override;

    /// The drawable size, which follows the user's resizing.
    int GetWidth() const override;
    int GetHeight() const override;
    /// The SDL window id, which SDL's window events carry.
    unsigned GetWindowId() const;

private:
    explicit SdlWindowBackend(SDL_Window* window);
    void Present() override;

    SDL_Window* m_window;
};

} // namespace engine
