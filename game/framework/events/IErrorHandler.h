#pragma once

#include <string_view>

#include "engine/core/Asset.h"

namespace Vantu
{

/// The game's error channels: event-channel assets under these names that any folder may raise,
/// handled by the run's IErrorHandler.
struct ErrorChannels
{
    /// Raised with a CallbackData whose onCompleted runs once the network-error popup closes.
    static constexpr std::string_view NETWORK_ERROR_EVENT = "NetworkErrorEvent";
    /// Raised without payload; closing the disk-error popup logs in again.
    static constexpr std::string_view DISK_ERROR_EVENT = "DiskErrorEvent";
};

/// The handler behind the error channels as the framework needs it: game/screens implements it
/// with the error popups. The boot loader starts it and starts no further manager while an error
/// is showing.
class IErrorHandler : public engine::Asset
{
public:
    /// True from the moment a disk-error or network-error raise is handled until that popup closes.
    bool ShowingError = false;

    /// Starts listening on the error channels.
    virtual void Init() = 0;
};

} // namespace Vantu
