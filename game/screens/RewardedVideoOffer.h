#pragma once

#include <functional>
#include <string>

class IRewardedVideoAds;

/// The video offer shared by the out-of popups.
namespace RewardedVideoOffer
{

/// Whether the placement's video is offered: logged in, reachable and ready. An offered placement
/// is recorded as shown. Without ads nothing is offered.
bool Offer(IRewardedVideoAds* ads, const std::string& placement);
/// Announces the video to the music and shows it; without ads it fails at once.
void Show(IRewardedVideoAds* ads, const std::string& placement, std::function<void()> onComplete,
          std::function<void()> onFailed);
/// Tells the music the video is over.
void AnnounceClosed();

} // namespace RewardedVideoOffer
