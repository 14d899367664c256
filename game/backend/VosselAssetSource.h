#pragma once

#include "engine/core/Asset.h"
#include "framework/assets/IRemoteAssets.h"

/// The backend login as the remote-asset users see it, for content to wire before the client
/// exists: every call asks the run's `Vossel` services at that moment, so it reads as offline
/// while there are none.
class VosselAssetSource final : public engine::Asset, public Vantu::IRemoteAssetSource
{
public:
    using engine::Asset::Asset;

    bool IsLoggedIn() const override;
    bool IsLoginInProgress() const override;
    /// The remote assets of the current login; null before the first login.
    Vantu::IRemoteAssets* GetAssets() override;
    /// Adds a listener of the end of every login; -1 while there is no client.
    int AddLoginListener(std::function<void()> listener) override;
    void RemoveLoginListener(int id) override;
};
