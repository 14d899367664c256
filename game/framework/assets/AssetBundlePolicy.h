#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantu
{

/// The rules for bundle names and remote file names. The forms without a lowRes argument ask the
/// running device (UseLowResolutionAssets).
class AssetBundlePolicy
{
public:
    enum class RuntimePlatform
    {
        OSXPlayer,
        WindowsPlayer,
        IPhonePlayer,
        Android,
        LinuxPlayer,
        Editor,
    };

    static constexpr std::string_view LOW_RES_PREFIX = "LORES_";
    /// The manifest name used where the platform has no name of its own (desktop hosts).
    static constexpr std::string_view HOST_PLATFORM_NAME = "Linux";

    /// roomId, roomId + "_res", roomId + "_hatchlings", roomId + "_prefabs".
    static std::vector<std::string> GetRoomRequiredAssetBundles(const std::string& roomId);
    /// roomId + "_hatchlings".
    static std::vector<std::string> GetHatchlingsRequiredAssetBundles(const std::string& roomId);
    /// "OSX", "Windows", "iOS" or "Android"; null for every other platform.
    static std::optional<std::string> GetPlatformName(RuntimePlatform platform);
    /// The platform this build runs on.
    static RuntimePlatform GetRunningPlatform() { return RuntimePlatform::LinuxPlayer; }
    /// Whether the device's graphics API is OpenGL ES 2.0; never here.
    static bool UseLowResolutionAssets() { return false; }

    static std::string GetRemoteFileNameLowRes(const std::string& fileName);
    static std::string GetRemoteFileNameNormal(const std::string& fileName) { return fileName; }
    /// fileName + "_" + its hash when the map holds it, then "LORES_" in front on a low-res device.
    static std::string GetRemoteFileName(const std::string& fileName,
                                         const std::map<std::string, std::string>* bundleHashMap, bool lowRes);
    static std::string GetRemoteFileName(const std::string& fileName,
                                         const std::map<std::string, std::string>* bundleHashMap);
    /// Whether the name carries "LORES_" exactly on low-res devices.
    static bool IsFileFromActiveSet(std::string_view remoteFileName, bool lowRes);
    static bool IsFileFromActiveSet(std::string_view remoteFileName);
    /// The revision in a remote file name of the active set (its name less extension and prefix, as a
    /// decimal integer); 0 for other files and for names that are not a whole number.
    static int GetRemoteRevisionNumber(std::string_view remoteFileName, bool lowRes);
    static int GetRemoteRevisionNumber(std::string_view remoteFileName);
};

} // namespace Vantu
