#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"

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
/// Shows the video for a popup: each result reaches its member only while the popup still exists.
template <class Popup>
void Show(IRewardedVideoAds* ads, const std::string& placement, Popup& popup, void (Popup::*onComplete)(),
          void (Popup::*onFailed)())
{
    const engine::Ref<Popup> self = popup;
    auto call = [self](void (Popup::*member)()) {
        return [self, member] {
            if (Popup* live = self.Get())
            {
                (live->*member)();
            }
        };
    };
    Show(ads, placement, call(onComplete), call(onFailed));
}
/// Tells the music the video is over.
void AnnounceClosed();

} // namespace RewardedVideoOffer
