/*
 * Turns pause, focus and quit changes into component callbacks sent through the runtime's
 * broadcast. The new state is stored before the broadcast, so a callback reads the new value and
 * repeating the same request from inside it returns early.
 */
#include "engine/core/Application.h"

#include "engine/core/Runtime.h"

namespace engine
{

Application::Application(Runtime& runtime, std::string dataPath, std::string persistentDataPath)
    : m_runtime(runtime), m_dataPath(std::move(dataPath)), m_persistentDataPath(std::move(persistentDataPath))
{}

void Application::SetPaused(bool paused)
{
    if (m_paused == paused)
    {
        return;
    }
    m_paused = paused;
    m_runtime.Broadcast([paused](Component& component) { component.OnApplicationPause(paused); });
}

void Application::SetFocused(bool focused)
{
    if (m_focused == focused)
    {
        return;
    }
    m_focused = focused;
    m_runtime.Broadcast([focused](Component& component) { component.OnApplicationFocus(focused); });
}

void Application::Quit()
{
    m_quitRequested = true;
    DispatchQuit();
}

void Application::DispatchQuit()
{
    if (m_quitDispatched)
    {
        return;
    }
    // Set first, so a component calling Quit from its OnApplicationQuit starts no second round.
    m_quitDispatched = true;
    m_runtime.Broadcast([](Component& component) { component.OnApplicationQuit(); });
}

} // namespace engine
