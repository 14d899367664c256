#pragma once

#include <string>

namespace Vantu::Platform
{

/// Facts about the device the game runs on, as this build reports them.
class DeviceInfo
{
public:
    enum class DeviceFamily
    {
        Ios = 0,
        Android = 1,
        Pc = 2,
        Osx = 3,
        BlackBerry = 4,
    };

    /// True: the game is played by touch (there is no editor here).
    static bool UsesTouchInput() { return true; }
    /// The family this build targets: Android.
    static DeviceFamily ActiveDeviceFamily() { return DeviceFamily::Android; }
    static bool IsDesktop() { return false; }
    /// The running game's persistent data folder; empty without a running game.
    static std::string PersistentDataPath();
    /// The platform's folder for temporary files.
    static std::string TemporaryCachePath();
};

} // namespace Vantu::Platform
