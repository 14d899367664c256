/*
 * Passes remote-asset requests on to the SDK's `Assets` and translates its callbacks into the
 * types the asset users know. Calls go through Guarded, so an exception thrown by the SDK becomes
 * a warning plus a fallback answer: an empty string for the lookups, the error callback for the
 * two loads. Failures that the SDK reports later reach the same error callback through
 * ForwardError.
 */
#include "backend/VosselRemoteAssets.h"

#include <exception>

#include "cloud_sdk/social/Assets.h"
#include "framework/kernel/Debug.h"

namespace
{
Zelk::Assets::ErrorCallback ForwardError(Vantu::IRemoteAssets::Error onError)
{
    return [onError = std::move(onError)](const std::vector<std::string>& assetList,
                                          const std::vector<std::string>& assetsMissing, Zelk::Assets::ErrorCode status,
                                          const std::string& message) {
        if (onError)
        {
            // The code is carried over by its number, so both enums have to keep the same values
            // in the same order.
            onError(assetList, assetsMissing, static_cast<Vantu::IRemoteAssets::ErrorCode>(status), message);
        }
    };
}

/// Runs an SDK call; an error the SDK raises is logged and answered by `fallback` (the asset users
/// treat a store the SDK refuses as one without the assets).
template <class Call, class Fallback>
auto Guarded(const char* what, Call call, Fallback fallback) -> decltype(call())
{
    // Covers only what is thrown while the SDK call itself runs, not what happens in callbacks it
    // fires later. The fallback must return the same type as the call, which may be void.
    try
    {
        return call();
    }
    catch (const std::exception& error)
    {
        Vantu::Debug::LogWarning(std::string("[VosselRemoteAssets] ") + what + ": " + error.what());
        return fallback(error.what());
    }
}
} // namespace

std::string VosselRemoteAssets::Get(const std::string& assetName)
{
    return Guarded(
        "Get", [&] { return m_assets.Get(assetName); }, [](const char*) { return std::string(); });
}

std::string VosselRemoteAssets::GetChecksum(const std::string& assetName)
{
    return Guarded(
        "GetChecksum", [&] { return m_assets.GetChecksum(assetName); }, [](const char*) { return std::string(); });
}

void VosselRemoteAssets::LoadMetadata(MetadataSuccess onSuccess, Error onError)
{
    Guarded(
        "LoadMetadata",
        [&] {
            // The callbacks own copies of the handlers because they may run after this method has
            // returned. The fallback runs before the return and can use a reference, which is why
            // `onError` is copied here and not moved.
            m_assets.LoadMetadata(
                [onSuccess](std::map<std::string, Zelk::Assets::Info>& assets) {
                    std::map<std::string, std::string> hashes;
                    for (auto& [name, info] : assets)
                    {
                        // Users get only the hash for each asset name; the rest of the SDK's info
                        // is dropped.
                        hashes[name] = info.GetHash();
                    }
                    if (onSuccess)
                    {
                        onSuccess(hashes);
                    }
                },
                ForwardError(onError));
        },
        [&onError](const char* message) {
            if (onError)
            {
                onError({}, {}, ErrorCode::ErrorOther, message);
            }
        });
}

void VosselRemoteAssets::Load(const std::vector<std::string>& assetList, LoadSuccess onSuccess, Error onError,
                              Progress onProgress)
{
    Guarded(
        "Load",
        [&] {
            m_assets.Load(
                assetList,
                [onSuccess](const std::map<std::string, std::string>& paths) {
                    if (onSuccess)
                    {
                        onSuccess(paths);
                    }
                },
                ForwardError(onError),
                [onProgress](const std::map<std::string, std::string>& downloaded,
                             const std::vector<std::string>& loading, double total, double now) {
                    if (onProgress)
                    {
                        onProgress(downloaded, loading, total, now);
                    }
                });
        },
        [&](const char* message) {
            if (onError)
            {
                // Nothing was loaded, so the whole request is also the missing list: a request for
                // a and b reports both as missing.
                onError(assetList, assetList, ErrorCode::ErrorOther, message);
            }
        });
}

void VosselRemoteAssets::RemoveObsoleteAssets()
{
    // There is no handler to tell, so a failed clean-up ends with the warning.
    Guarded(
        "RemoveObsoleteAssets", [&] { m_assets.RemoveObsoleteAssets(); }, [](const char*) {});
}
