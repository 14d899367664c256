/*
 * Drives a native asset store and brings its results back to C++ callbacks. A request checks for
 * disposal, turns the names into a native list, registers its callbacks with BeginCall and passes
 * the resulting cookie to the native entry. The native side later calls one of the static
 * SwigDirector handlers with that cookie; the handler finds the callback through DispatchOneShot,
 * copies the reported data and invokes it. The constructors connect these handlers, which has to
 * happen before the first request.
 */
#include "cloud_sdk/social/Assets.h"

#include "cloud_sdk/core/Containers.h"
#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"
#include "cloud_sdk/social/AssetsInfoDict.h"

namespace Zelk
{
namespace
{
void DeleteAssets(void* cPtr)
{
    Native::Zelk_delete_Assets(cPtr);
}

/// A new owned native list of the names for one call.
StringList NativeNames(const Assets::AssetList& assetList)
{
    // Absent and empty differ: std::nullopt is refused here, while an empty vector passes and
    // gives a native list without names.
    if (!assetList)
    {
        throw ArgumentNullException("Value cannot be null.", "c");
    }
    return StringList(*assetList);
}

std::vector<std::string> NamesOf(void* list)
{
    // The false makes this a borrowed view: the temporary wrapper must not delete a list that it
    // was only lent. ToList copies the elements before the wrapper goes away.
    return SwigTypeExtensions::ToList(StringList(list, false));
}

std::map<std::string, std::string> PathsOf(void* dict)
{
    return SwigTypeExtensions::ToDictionary(StringDict(dict, false));
}
} // namespace

Assets::Assets(const IdentitySessionBase& identity)
    : Assets(Native::Zelk_new_Assets_0(identity.SharedPtr().CPtr()), true)
{
    // Raised from the body, so that the proxy already owns what it was given and deletes it.
    RAVOVID::SWIGPendingException::RaisePending();
}

Assets::Assets(const IdentitySessionBase& identity, bool enableResume)
    : Assets(Native::Zelk_new_Assets_1(identity.SharedPtr().CPtr(), enableResume ? 1 : 0), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

Assets::Assets(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteAssets)
{
    // The other constructors delegate here. Should a native constructor return null, connecting is
    // skipped and control still reaches their check for a pending error, which can then report the
    // cause.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void Assets::SwigDirectorConnect()
{
    // The handlers are static and carry no object, so the cookie is their only link to a call.
    // Keep the argument order: the metadata, success and removal-complete handlers share the
    // signature (Cookie, void*), and the compiler would not notice if two of them were swapped.
    Native::Zelk_Assets_director_connect(Self(), &SwigDirectorOnRemoveObsoleteAssetsFailedCallback,
                                         &SwigDirectorOnProgressCallback, &SwigDirectorOnLoadMetadataSuccessCallback,
                                         &SwigDirectorOnSuccessCallback, &SwigDirectorOnErrorCallback,
                                         &SwigDirectorOnRemoveObsoleteAssetsCompleteCallback);
}

std::string Assets::Get(const std::string& assetName)
{
    std::string path = RAVOVID::SWIGStringHelper::Take(Native::Zelk_Assets_Get(Self(), assetName.c_str()));
    RAVOVID::SWIGPendingException::RaisePending();
    return path;
}

std::string Assets::GetChecksum(const std::string& assetName)
{
    std::string checksum = RAVOVID::SWIGStringHelper::Take(Native::Zelk_Assets_GetChecksum(Self(), assetName.c_str()));
    RAVOVID::SWIGPendingException::RaisePending();
    return checksum;
}

void Assets::Load(const AssetList& assetList, SuccessCallback onSuccess, ErrorCallback onError,
                  ProgressCallback onProgress)
{
    // Comes first so that disposal is reported ahead of a bad argument: a disposed service given
    // an absent list raises the disposed error, not ArgumentNullException.
    Self();
    // Built before BeginCall, because it can throw for an absent list and would otherwise leave a
    // registered call that never starts. As a local it also stays alive until the native call has
    // returned.
    const StringList names = NativeNames(assetList);
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError), std::move(onProgress));
    // One cookie serves all three callbacks, so whichever of them the native side fires leads back
    // to the same call record.
    Native::Zelk_Assets_Load_0(Self(), getCPtr(&names), cookie, cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Assets::Load(const AssetList& assetList, SuccessCallback onSuccess, ErrorCallback onError)
{
    Self();
    const StringList names = NativeNames(assetList);
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    // Without a progress callback the native entry gets just two cookies, for success and error.
    Native::Zelk_Assets_Load_1(Self(), getCPtr(&names), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Assets::Load(const AssetList& assetList, std::int32_t timeoutMs, SuccessCallback onSuccess, ErrorCallback onError,
                  ProgressCallback onProgress)
{
    Self();
    const StringList names = NativeNames(assetList);
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError), std::move(onProgress));
    Native::Zelk_Assets_Load_2(Self(), getCPtr(&names), timeoutMs, cookie, cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Assets::Load(const AssetList& assetList, std::int32_t timeoutMs, SuccessCallback onSuccess, ErrorCallback onError)
{
    Self();
    const StringList names = NativeNames(assetList);
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Assets_Load_3(Self(), getCPtr(&names), timeoutMs, cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Assets::LoadMetadata(const AssetList& assetList, LoadMetadataSuccessCallback onSuccess, ErrorCallback onError)
{
    Self();
    const StringList names = NativeNames(assetList);
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Assets_LoadMetadata_0(Self(), getCPtr(&names), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Assets::LoadMetadata(LoadMetadataSuccessCallback onSuccess, ErrorCallback onError)
{
    // The disposed check before BeginCall: a disposed service registers nothing.
    Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Assets_LoadMetadata_1(Self(), cookie, cookie);
}

void Assets::RemoveObsoleteAssets(RemoveObsoleteAssetsCompleteCallback onComplete,
                                  RemoveObsoleteAssetsFailedCallback onError)
{
    Self();
    const Cookie cookie = BeginCall(std::move(onComplete), std::move(onError));
    Native::Zelk_Assets_RemoveObsoleteAssets_0(Self(), cookie, cookie);
}

void Assets::RemoveObsoleteAssets(RemoveObsoleteAssetsCompleteCallback onComplete)
{
    Self();
    // Only the completion callback is registered, so the caller has no callback for a failure.
    const Cookie cookie = BeginCall(std::move(onComplete));
    Native::Zelk_Assets_RemoveObsoleteAssets_1(Self(), cookie);
}

void Assets::RemoveObsoleteAssets()
{
    Native::Zelk_Assets_RemoveObsoleteAssets_2(Self());
}

void Assets::SwigDirectorOnRemoveObsoleteAssetsFailedCallback(Cookie cookie, std::int32_t status, const char* message)
{
    DispatchOneShot<RemoveObsoleteAssetsFailedCallback>(
        cookie, ReleaseRule::Always, [&](const RemoveObsoleteAssetsFailedCallback& cb) {
            // The enum has a fixed underlying type, so the cast accepts every status: -100 becomes
            // ErrorOther, and a number without an enumerator reaches the callback unchanged.
            Invoke(cb, true, static_cast<ErrorCode>(status), std::string(message));
        });
}

void Assets::SwigDirectorOnProgressCallback(Cookie cookie, void* downloaded, void* loading, double totalToDownload,
                                            double nowDownloaded)
{
    // Progress can arrive many times within one Load, so this handler must not release the record;
    // the success or error handler does that. Releasing it here would leave later callbacks of the
    // same Load without a record.
    DispatchOneShot<ProgressCallback>(cookie, ReleaseRule::Never, [&](const ProgressCallback& cb) {
        Invoke(cb, true, PathsOf(downloaded), NamesOf(loading), totalToDownload, nowDownloaded);
    });
}

void Assets::SwigDirectorOnLoadMetadataSuccessCallback(Cookie cookie, void* assets)
{
    DispatchOneShot<LoadMetadataSuccessCallback>(
        cookie, ReleaseRule::Always, [&](const LoadMetadataSuccessCallback& cb) {
            // The callback takes the map by non-const reference, which a temporary cannot bind to,
            // hence the named local.
            std::map<std::string, Info> copies = SwigTypeExtensions::ToDictionary(AssetsInfoDict(assets, false));
            Invoke(cb, true, copies);
        });
}

void Assets::SwigDirectorOnSuccessCallback(Cookie cookie, void* assets)
{
    DispatchOneShot<SuccessCallback>(cookie, ReleaseRule::Always,
                                     [&](const SuccessCallback& cb) { Invoke(cb, true, PathsOf(assets)); });
}

void Assets::SwigDirectorOnErrorCallback(Cookie cookie, void* assetList, void* assetsMissing, std::int32_t status,
                                         const char* message)
{
    // Ends the call just as success does, so the record is released here too. Both lists are
    // copied, the requested names as well as the missing ones.
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        Invoke(cb, true, NamesOf(assetList), NamesOf(assetsMissing), static_cast<ErrorCode>(status),
               std::string(message));
    });
}

void Assets::SwigDirectorOnRemoveObsoleteAssetsCompleteCallback(Cookie cookie, void* removedFiles)
{
    DispatchOneShot<RemoveObsoleteAssetsCompleteCallback>(
        cookie, ReleaseRule::Always,
        [&](const RemoveObsoleteAssetsCompleteCallback& cb) { Invoke(cb, true, NamesOf(removedFiles)); });
}

} // namespace Zelk
