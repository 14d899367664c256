#pragma once

#include <string>

namespace engine
{

class Runtime;

enum class NetworkReachability
{
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

/// Facts about the running application, and its pause, focus and quit notifications.
class Application
{
public:
    Application(Runtime& runtime, std::string dataPath, std::string persistentDataPath);

    /// The writable folder that survives restarts.
    const std::string& PersistentDataPath() const { return m_persistentDataPath; }
    /// The read-only app folder.
    const std::string& DataPath() const { return m_dataPath; }
    const std::string& Version() const { return m_version; }
    void SetVersion(std::string version) { m_version = std::move(version); }

    bool IsPlaying() const { return !m_quitDispatched; }
    bool IsPaused() const { return m_paused; }
    bool IsFocused() const { return m_focused; }
    /// Pauses or resumes; on a change, OnApplicationPause(paused) goes to every awoken active component.
    void SetPaused(bool paused);
    /// On a change, OnApplicationFocus(focused) goes to every awoken active component.
    void SetFocused(bool focused);

    int TargetFrameRate() const { return m_targetFrameRate; }
    /// Frames per second the window run aims at; -1 for the platform default.
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }
    NetworkReachability InternetReachability() const { return m_reachability; }
    void SetInternetReachability(NetworkReachability reachability) { m_reachability = reachability; }

    /// Requests the end of the run: OnApplicationQuit goes to every awoken component once, and the
    /// run loop stops after the current frame.
    void Quit();
    bool IsQuitRequested() const { return m_quitRequested; }

private:
    friend class Runtime;

    /// Sends OnApplicationQuit once (Quit, or the runtime's shutdown).
    void DispatchQuit();

    Runtime& m_runtime;
    std::string m_dataPath;
    std::string m_persistentDataPath;
    std::string m_version = "1.0.0";
    bool m_paused = false;
    bool m_focused = true;
    bool m_quitRequested = false;
    bool m_quitDispatched = false;
    int m_targetFrameRate = 60;
    NetworkReachability m_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

} // namespace engine
