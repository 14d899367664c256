/*
 * Turns the display options into settings, opens the display and then starts the event system. A
 * window that fails to open is only logged, and the run goes on.
 */
#include "DisplayInstaller.h"

#include "engine/core/Log.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/EventSystem.h"

namespace glimmer
{

void InstallDisplay(engine::Runtime& runtime, const GameOptions& options)
{
    engine::DisplaySettings settings;
    settings.window = !options.headless;
    settings.screenshotPath = options.screenshotPath;
    settings.width = options.width;
    settings.height = options.height;
    const bool windowOpen = runtime.GetServer<engine::RenderServer>().OpenDisplay(settings);
    if (settings.window && !windowOpen)
    {
        engine::Log::Warning("The window could not open; running without one");
    }
    // The result is dropped; the call is there to start the server.
    runtime.GetServer<engine::EventSystem>();
}

} // namespace glimmer
