#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/GameEventListener.h"
#include "framework/kernel/ManagerAsset.h"
#include "meta/AppConfigData.h"
#include "meta/UtcClock.h"
#include "meta/offers/OfferConfig.h"
#include "meta/offers/OfferTiming.h"

namespace Vantu::IO
{
class IUserPrefs;
}

namespace TamselMeta
{

class Inventory;

/// The triggered offer: game moments (a configuration arriving, a completed or failed level, no
/// lives, the coin balance) trigger at most one configured offer at a time; from its first showing
/// it lives for its duration, and after its duration and cooldown it may trigger again. The offer
/// and the show times live in the save data ("TriggeredOffer", "TriggeredOffersTimes"), the times in
/// the fixed UTC form of `OfferTiming`; a stored time that does not read drops its offer. A
/// configured manager asset.
class OfferManager : public Vantu::ManagerAsset
{
public:
    static constexpr const char* TRIGGERED_OFFER_KEY = "TriggeredOffer";
    static constexpr const char* TRIGGERED_OFFER_TIMES_KEY = "TriggeredOffersTimes";
    using Offer = OfferConfig::Offer;
    using Trigger = OfferConfig::Trigger;

    // Wiring, set by content; may be null.
    OfferConfig* m_offerConfig = nullptr;
    Vantu::IO::IUserPrefs* m_userPrefs = nullptr;
    /// The saga level and the coins.
    Inventory* m_progress = nullptr;
    /// Whether an app configuration is present (no trigger check runs before).
    std::function<bool()> hasAppConfig;
    /// Shows the offer popup for the triggered offer and runs its argument once it is done (also
    /// when nothing could be shown); set by content.
    std::function<void(std::function<void()>)> showOfferPopup;
    /// The game moments (level complete and failed, out of lives, coins changed) connected to the
    /// checks below; wired by content, listening from Init to Reset.
    std::vector<std::unique_ptr<Vantu::GameEventListener>> m_gameEventListeners;

    void SetUtcClock(UtcClock clock) { m_clock = std::move(clock); }

    /// Reads the stored offer and times; an offer never shown, run out or sold is dropped.
    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    /// Stops listening; the offer, the times and the fail count stay.
    void Reset() override;
    void OnDisable() override { Reset(); }
    /// A delivery: "OfferConfigData" replaces the offers (else a warning), then the game-start check.
    void OnAppConfigLoaded();

    void CheckForOfferTriggeredGameStart();
    void CheckForOfferTriggeredLevelComplete();
    void CheckForOfferTriggeredLevelFail();
    void CheckForOfferTriggeredOutOfLives();
    void CheckForOfferTriggeredCoinBalanceChange();
    /// Opens the offer popup for the triggered offer; callback runs once it closed, or at once
    /// when no popup can show.
    void ShowCurrentTriggeredOfferPopup(std::function<void()> callback);
    /// Makes the offer the triggered one unless it runs or cools down, or another offer lives.
    bool TryToTriggerOffer(const Offer& offer);

    bool HasTriggeredOffer() const { return m_triggeredOffer && !m_triggeredOffer->OfferID.empty(); }
    const std::optional<Offer>& TriggeredOffer() const { return m_triggeredOffer; }
    /// Seconds the shown offer has left (negative once run out); 0 when not shown, sold or none.
    double TriggeredOfferLifetime() const;
    bool TriggeredOfferSold() const;
    /// The offer was shown now: its time is kept (the landing screen's automatic showing).
    void MarkTriggeredOfferShown();
    /// The offer was bought: its time is marked sold (a time of now when it was never shown).
    void TriggeredOfferPurchased();
    /// Drops the triggered offer.
    void TriggeredOfferTimeout();
    const OfferTimingList& Timings() const { return m_offerTimings; }
    int LevelFailsThisSession() const { return m_levelFailsThisSession; }

private:
    /// Triggers the first offer of the kind that meets the condition; whether one did.
    bool Check(Trigger trigger, const std::function<bool(const Offer&)>& condition);
    OfferTiming* TimingOf(const std::string& offerId);
    const OfferTiming* TimingOf(const std::string& offerId) const;
    double SecondsSince(const OfferTiming& timing) const;
    std::int64_t Now() const;
    void SaveTriggeredOffer();
    void SaveTriggeredOfferTimings();

    std::optional<Offer> m_triggeredOffer;
    OfferTimingList m_offerTimings;
    int m_levelFailsThisSession = 0;
    UtcClock m_clock;
    AppConfigSubscription m_subscription;
};

} // namespace TamselMeta
