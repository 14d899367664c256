#pragma once

// The callback shapes of the social services that the generic shapes of RavovidTypes.h do not cover.

#include "ravovid/RavovidTypes.h"

/// Progress of an asset download: the finished names to their paths (a StringDict), the names still
/// loading (a StringList), the bytes to fetch and the bytes fetched so far.
using RavovidAssetsProgressCallback = void (*)(RavovidCookie cookie, void* downloaded, void* loading,
                                               double totalToDownload, double nowDownloaded);
/// The end of a failed asset call: the requested names, the missing ones (both StringLists), the
/// status and the message.
using RavovidAssetsErrorCallback = void (*)(RavovidCookie cookie, void* assetList, void* assetsMissing,
                                            std::int32_t status, const char* message);
