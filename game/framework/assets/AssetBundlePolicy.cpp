/*
 * Holds the naming rules for bundles as functions without state of their own: which bundles a room
 * needs, what a platform's manifest is called, and how a local name becomes a remote one and is
 * read back. The overloads without a lowRes argument ask UseLowResolutionAssets and pass the
 * answer on.
 */
#include "framework/assets/AssetBundlePolicy.h"

#include <charconv>

namespace Vantu
{

std::vector<std::string> AssetBundlePolicy::GetRoomRequiredAssetBundles(const std::string& roomId)
{
    // For "room5" this gives room5, room5_res, room5_hatchlings and room5_prefabs. These are plain
    // names without a hash.
    return {roomId, roomId + "_res", roomId + "_hatchlings", roomId + "_prefabs"};
}

std::vector<std::string> AssetBundlePolicy::GetHatchlingsRequiredAssetBundles(const std::string& roomId)
{
    return {roomId + "_hatchlings"};
}

std::optional<std::string> AssetBundlePolicy::GetPlatformName(RuntimePlatform platform)
{
    switch (platform)
    {
    case RuntimePlatform::OSXPlayer: return "OSX";
    case RuntimePlatform::WindowsPlayer: return "Windows";
    case RuntimePlatform::IPhonePlayer: return "iOS";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::LinuxPlayer:
    case RuntimePlatform::Editor: break;
    }
    return std::nullopt;
}

std::string AssetBundlePolicy::GetRemoteFileNameLowRes(const std::string& fileName)
{
    return std::string(LOW_RES_PREFIX) + fileName;
}

std::string AssetBundlePolicy::GetRemoteFileName(const std::string& fileName,
                                                 const std::map<std::string, std::string>* bundleHashMap, bool lowRes)
{
    // The hash goes on before the resolution prefix: "shared" with hash "ab12" becomes
    // "shared_ab12", and in low resolution the prefix is put in front of that. Without a map, or
    // without an entry in it, the name carries no hash.
    std::string name = fileName;
    if (bundleHashMap != nullptr)
    {
        if (auto found = bundleHashMap->find(fileName); found != bundleHashMap->end())
        {
            name += "_" + found->second;
        }
    }
    return lowRes ? GetRemoteFileNameLowRes(name) : GetRemoteFileNameNormal(name);
}

std::string AssetBundlePolicy::GetRemoteFileName(const std::string& fileName,
                                                 const std::map<std::string, std::string>* bundleHashMap)
{
    return GetRemoteFileName(fileName, bundleHashMap, UseLowResolutionAssets());
}

bool AssetBundlePolicy::IsFileFromActiveSet(std::string_view remoteFileName, bool lowRes)
{
    // Comparing the two flags covers both sets: a prefixed name belongs only to the low-resolution
    // set, an unprefixed one only to the normal set.
    return remoteFileName.starts_with(LOW_RES_PREFIX) == lowRes;
}

bool AssetBundlePolicy::IsFileFromActiveSet(std::string_view remoteFileName)
{
    return IsFileFromActiveSet(remoteFileName, UseLowResolutionAssets());
}

// Reads names that are just a number with an optional extension: in normal resolution "12.zip"
// gives 12. A name from the other set gives 0, however well formed, and 0 also stands for a name
// without a usable number.
int AssetBundlePolicy::GetRemoteRevisionNumber(std::string_view remoteFileName, bool lowRes)
{
    if (!IsFileFromActiveSet(remoteFileName, lowRes))
    {
        return 0;
    }
    std::string_view name = remoteFileName;
    if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
    {
        name = name.substr(0, dot);
    }
    if (lowRes)
    {
        name.remove_prefix(LOW_RES_PREFIX.size());
    }
    int revision = 0;
    auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), revision);
    // The number must fill the whole name: "12a" stops early, an empty name has no digits and a
    // value too large for int is out of range, so all three give 0. Only the last extension was
    // cut, so "12.3.zip" leaves "12.3" and gives 0 too.
    if (failure != std::errc() || end != name.data() + name.size())
    {
        return 0;
    }
    return revision;
}

int AssetBundlePolicy::GetRemoteRevisionNumber(std::string_view remoteFileName)
{
    return GetRemoteRevisionNumber(remoteFileName, UseLowResolutionAssets());
}

} // namespace Vantu
