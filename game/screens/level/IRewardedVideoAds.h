#pragma once

#include <functional>
#include <string>

/// The rewarded videos as the out-of popups use them. Results come back through the callbacks,
/// usually in a later frame; success only for a completed or confirmed reward. The game has no ad
/// network yet, so nothing registers them.
class IRewardedVideoAds
{
public:
    /// The name of the asset that provides them; without one no video is offered.
    static constexpr const char* ASSET_NAME = "RewardedVideoAds";

    virtual ~IRewardedVideoAds() = default;

    /// The backend is logged in (videos need the player's session).
    virtual bool IsLoggedIn() const = 0;
    /// The device reaches the network.
    virtual bool IsReachable() const = 0;
    virtual bool IsAdsReady(const std::string& placement) const = 0;
    /// Records that the placement was offered.
    virtual void AdsPlacementShown(const std::string& placement) = 0;
    virtual void ShowVideoForReward(const std::string& placement, std::function<void()> onComplete,
                                    std::function<void()> onFailed) = 0;
};
