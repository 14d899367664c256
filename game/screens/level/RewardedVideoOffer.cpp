/*
 * Decides whether a rewarded video can be offered, starts it and announces its start and end to
 * the audio. Nothing is stored here: the ads object and both result callbacks come from the
 * caller.
 */
#include "screens/level/RewardedVideoOffer.h"

#include <utility>

#include "framework/audio/MorvuAudio.h"
#include "screens/level/IRewardedVideoAds.h"

namespace RewardedVideoOffer
{

bool Offer(IRewardedVideoAds* ads, const std::string& placement)
{
    // The null test has to stay first, as the calls after it go through `ads`.
    const bool offered = ads != nullptr && ads->IsLoggedIn() && ads->IsReachable() && ads->IsAdsReady(placement);
    if (offered)
    {
        ads->AdsPlacementShown(placement);
    }
    return offered;
}

void Show(IRewardedVideoAds* ads, const std::string& placement, std::function<void()> onComplete,
          std::function<void()> onFailed)
{
    MorvuAudio::Announce(MorvuAudio::GameEventType::VIDEOAD_ACTIVATED, 0.0);
    if (ads == nullptr)
    {
        if (onFailed)
        {
            onFailed();
        }
        return;
    }
    ads->ShowVideoForReward(placement, std::move(onComplete), std::move(onFailed));
}

void AnnounceClosed()
{
    MorvuAudio::Announce(MorvuAudio::GameEventType::VIDEOAD_CLOSED, 0.0);
}

} // namespace RewardedVideoOffer
