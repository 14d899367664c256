/*
 * Keeps at most one offer current and remembers in the save data when an offer was first shown and
 * whether it sold. A game moment calls one of the CheckForOfferTriggered methods, which passes
 * through Check to TryToTriggerOffer, where the recorded time is weighed against duration and
 * cooldown. A freshly triggered offer has no lifetime until MarkTriggeredOfferShown records its
 * time, so m_triggeredOffer and m_offerTimings have to be read together. The trigger, show,
 * purchase and timeout methods write their change to the save data at once.
 */
#include "meta/offers/OfferManager.h"

#include <algorithm>

#include "engine/io/JsonCodec.h"
#include "framework/kernel/Debug.h"
#include "framework/save/IUserPrefs.h"
#include "meta/Inventory.h"

namespace TamselMeta
{

// Works in UTC milliseconds. A clock given through SetUtcClock takes precedence over the device
// time.
std::int64_t OfferManager::Now() const
{
    return m_clock ? m_clock() : DeviceUtcMillis();
}

void OfferManager::Init(const InitDone& onInitDone)
{
    // A second Init without a Reset in between leaves the state alone and does not run its
    // callback.
    if (IsInit())
    {
        return;
    }
    // Reset leaves the offer and the times in memory, so both are cleared here before the stored
    // ones are read.
    m_triggeredOffer.reset();
    m_subscription.Subscribe(GetRuntime(), [this] { OnAppConfigLoaded(); });
    m_offerTimings = {};
    if (m_userPrefs != nullptr && m_userPrefs->HasString(TRIGGERED_OFFER_TIMES_KEY))
    {
        const std::optional<nlohmann::json> parsed =
            engine::Json::Parse(m_userPrefs->GetString(TRIGGERED_OFFER_TIMES_KEY, "{}"));
        // Text that does not parse or does not fit the list gives nothing here, and the times stay
        // empty as set above.
        std::optional<OfferTimingList> list =
            parsed ? engine::PlainJson::FromJson<OfferTimingList>(*parsed) : std::nullopt;
        if (list)
        {
            // A time that does not read (another form, a damaged file) drops its offer.
            std::erase_if(list->OfferTimings, [](const OfferTiming& timing) {
                const bool unreadable = !timing.ShowTime();
                if (unreadable)
                {
                    Vantu::Debug::LogError("[OfferManager] Dropping the offer " + timing.OfferID +
                                           ": unreadable time \"" + timing.Time + "\"");
                }
                return unreadable;
            });
            m_offerTimings = std::move(*list);
        }
    }
    // The offer is read after the times because its lifetime and its sold mark are looked up in
    // m_offerTimings. In the other order every stored offer would count as never shown and be
    // dropped.
    if (m_userPrefs != nullptr && m_userPrefs->HasString(TRIGGERED_OFFER_KEY))
    {
        const std::optional<nlohmann::json> parsed = engine::Json::Parse(m_userPrefs->GetString(TRIGGERED_OFFER_KEY));
        m_triggeredOffer = parsed && parsed->is_object() ? engine::PlainJson::FromJson<Offer>(*parsed) : std::nullopt;
        // Never shown (no time), run out or sold: gone.
        if (TriggeredOfferLifetime() <= 0.0 || TriggeredOfferSold())
        {
            TriggeredOfferTimeout();
        }
    }
    // Listening starts once the stored state is in place, so a check set off by a game moment
    // meets the restored offer and cooldowns.
    for (const auto& listener : m_gameEventListeners)
    {
        listener->StartListening(*this);
    }
    SetIsInit(true);
    if (onInitDone)
    {
        onInitDone(typeid(*this));
    }
}

void OfferManager::Reset()
{
    m_subscription.Unsubscribe();
    for (const auto& listener : m_gameEventListeners)
    {
        listener->StopListening();
    }
    // Clearing the flag is what lets a later Init run again.
    SetIsInit(false);
}

void OfferManager::OnAppConfigLoaded()
{
    IAppConfigSource* source = m_subscription.Source();
    const AppConfigData* config = source != nullptr ? source->GetAppConfigData() : nullptr;
    // A null source, a null configuration and a missing record all end as an empty value and so
    // share the warning below.
    std::optional<OfferConfig::OfferConfigData> data =
        config != nullptr ? config->GetConfig<OfferConfig::OfferConfigData>(OfferConfig::CONFIG_NAME) : std::nullopt;
    if (data && m_offerConfig != nullptr)
    {
        m_offerConfig->SetData(std::move(*data));
        Vantu::Debug::Log("OfferConfig from Vossel: " + engine::PlainJson::ToText(m_offerConfig->Data()));
    }
    else
    {
        Vantu::Debug::LogWarning("Vossel data doesn't contain OfferConfig.");
    }
    // Runs on every delivery, also on one without offers; the check then uses the offers
    // m_offerConfig already holds.
    CheckForOfferTriggeredGameStart();
}

void OfferManager::ShowCurrentTriggeredOfferPopup(std::function<void()> callback)
{
    if (HasTriggeredOffer() && showOfferPopup)
    {
        // The callback is moved into the popup function, which from then on has to run it;
        // returning here keeps it from being run a second time.
        showOfferPopup(std::move(callback));
        return;
    }
    if (callback)
    {
        callback();
    }
}

bool OfferManager::Check(Trigger trigger, const std::function<bool(const Offer&)>& condition)
{
    // An unset hasAppConfig does not block the check; only one that answers false does.
    if (m_offerConfig == nullptr || (hasAppConfig && !hasAppConfig()))
    {
        return false;
    }
    for (const Offer& offer : m_offerConfig->Offers())
    {
        // The order of the tests matters: TryToTriggerOffer changes state, so it comes last, after
        // kind and condition have matched. An offer it refuses, for instance one cooling down,
        // does not end the search, so the configured order acts as the priority.
        if (offer.TriggerType == trigger && condition(offer) && TryToTriggerOffer(offer))
        {
            return true;
        }
    }
    return false;
}

void OfferManager::CheckForOfferTriggeredGameStart()
{
    Check(Trigger::GameStart, [](const Offer&) { return true; });
}

void OfferManager::CheckForOfferTriggeredLevelComplete()
{
    const int level = m_progress != nullptr ? m_progress->GetCurrentLevel() : 0;
    // The level has to match exactly, and 0 stands for any level: a value of 12 fits level 12 but
    // not 13.
    Check(Trigger::LevelComplete,
          [level](const Offer& offer) { return offer.TriggerValue == level || offer.TriggerValue == 0; });
}

void OfferManager::CheckForOfferTriggeredLevelFail()
{
    // Counted before any check, so a fail counts even when no offer can trigger. Init and Reset
    // leave the count as it is.
    ++m_levelFailsThisSession;
    const int level = m_progress != nullptr ? m_progress->GetCurrentLevel() : 0;
    const int fails = m_levelFailsThisSession;
    // Here the value is a lowest level: 10 fits level 10 and each later one. The offers that count
    // fails are tried only when none of this kind was triggered, so one fail triggers at most one
    // offer.
    if (!Check(Trigger::FailAfterLevel,
               [level](const Offer& offer) { return offer.TriggerValue <= level || offer.TriggerValue == 0; }))
    {
        Check(Trigger::LevelFailsInSession, [fails](const Offer& offer) { return fails >= offer.TriggerValue; });
    }
}

void OfferManager::CheckForOfferTriggeredOutOfLives()
{
    Check(Trigger::OutOfLives, [](const Offer&) { return true; });
}

void OfferManager::CheckForOfferTriggeredCoinBalanceChange()
{
    const int coins = m_progress != nullptr ? m_progress->GetCoins() : 0;
    // The comparison is strict: with a value of 100, a balance of 99 meets the condition and 100
    // does not.
    Check(Trigger::CoinBalanceUnder, [coins](const Offer& offer) { return coins < offer.TriggerValue; });
}

// Records with an empty id are never matched. The pointer leads into the vector, so adding or
// erasing a timing can invalidate it.
OfferTiming* OfferManager::TimingOf(const std::string& offerId)
{
    const auto found = std::find_if(m_offerTimings.OfferTimings.begin(), m_offerTimings.OfferTimings.end(),
                                    [&](const OfferTiming& t) { return !t.OfferID.empty() && t.OfferID == offerId; });
    return found != m_offerTimings.OfferTimings.end() ? &*found : nullptr;
}

const OfferTiming* OfferManager::TimingOf(const std::string& offerId) const
{
    // The cast selects the non-const overload, which only searches; without it this method would
    // call itself without end.
    return const_cast<OfferManager*>(this)->TimingOf(offerId);
}

double OfferManager::SecondsSince(const OfferTiming& timing) const
{
    // A time that does not read is replaced by the current one, so about zero seconds have passed
    // and the offer counts as just shown.
    return static_cast<double>(Now() - timing.ShowTime().value_or(Now())) / 1000.0;
}

bool OfferManager::TryToTriggerOffer(const Offer& offer)
{
    const OfferTiming* timing = TimingOf(offer.OfferID);
    // Duration and cooldown both count from the first showing. With 3600 and 7200 seconds the
    // offer is refused until 10800 seconds have passed, and a sale does not shorten this.
    if (timing != nullptr &&
        static_cast<double>(offer.DurationSeconds) + static_cast<double>(offer.CooldownSeconds) > SecondsSince(*timing))
    {
        return false;
    }
    // Only an offer that was shown, is unsold and has time left blocks another. One that was
    // triggered but never shown has a lifetime of 0 and can be replaced.
    if (HasTriggeredOffer() && TriggeredOfferLifetime() > 0.0)
    {
        return false;
    }
    if (timing != nullptr)
    {
        // The old record has to go, or MarkTriggeredOfferShown would find it and keep the expired
        // time instead of starting a new one. The timing pointer must not be used after this.
        std::erase_if(m_offerTimings.OfferTimings, [&](const OfferTiming& t) { return t.OfferID == offer.OfferID; });
        SaveTriggeredOfferTimings();
    }
    m_triggeredOffer = offer;
    m_triggeredOffer->Shown = false;
    SaveTriggeredOffer();
    return true;
}

double OfferManager::TriggeredOfferLifetime() const
{
    if (!HasTriggeredOffer())
    {
        return 0.0;
    }
    const OfferTiming* timing = TimingOf(m_triggeredOffer->OfferID);
    if (timing == nullptr || timing->Sold)
    {
        return 0.0;
    }
    // With a duration of 3600 seconds, 600 seconds after the showing give 3000, and 4000 seconds
    // give -400.
    return static_cast<double>(m_triggeredOffer->DurationSeconds) - SecondsSince(*timing);
}

bool OfferManager::TriggeredOfferSold() const
{
    const OfferTiming* timing = HasTriggeredOffer() ? TimingOf(m_triggeredOffer->OfferID) : nullptr;
    return timing != nullptr && timing->Sold;
}

void OfferManager::MarkTriggeredOfferShown()
{
    if (!HasTriggeredOffer())
    {
        return;
    }
    if (!m_triggeredOffer->Shown)
    {
        m_triggeredOffer->Shown = true;
        SaveTriggeredOffer();
    }
    // Only the first showing sets the time, so opening the offer again does not extend its life.
    if (TimingOf(m_triggeredOffer->OfferID) == nullptr)
    {
        OfferTiming timing{m_triggeredOffer->OfferID, "", false};
        timing.SetShowTime(Now());
        m_offerTimings.OfferTimings.push_back(std::move(timing));
        SaveTriggeredOfferTimings();
    }
}

void OfferManager::TriggeredOfferPurchased()
{
    if (!HasTriggeredOffer())
    {
        return;
    }
    if (OfferTiming* timing = TimingOf(m_triggeredOffer->OfferID))
    {
        // The show time stays, so the cooldown still counts from the first showing. The offer also
        // stays in m_triggeredOffer, but its lifetime is 0 from now on.
        timing->Sold = true;
    }
    else
    {
        OfferTiming sold{m_triggeredOffer->OfferID, "", true};
        sold.SetShowTime(Now());
        m_offerTimings.OfferTimings.push_back(std::move(sold));
    }
    SaveTriggeredOfferTimings();
}

void OfferManager::TriggeredOfferTimeout()
{
    if (m_userPrefs == nullptr || !m_userPrefs->HasString(TRIGGERED_OFFER_KEY))
    {
        return;
    }
    // The timing record is kept on purpose of the cooldown: TryToTriggerOffer still finds it after
    // the offer is gone.
    m_triggeredOffer.reset();
    SaveTriggeredOffer();
}

void OfferManager::SaveTriggeredOffer()
{
    if (m_userPrefs != nullptr)
    {
        // No offer is stored as an empty object; the key itself is not removed.
        m_userPrefs->SetString(TRIGGERED_OFFER_KEY,
                               m_triggeredOffer ? engine::PlainJson::ToText(*m_triggeredOffer) : std::string("{}"));
    }
}

void OfferManager::SaveTriggeredOfferTimings()
{
    if (m_userPrefs != nullptr)
    {
        m_userPrefs->SetString(TRIGGERED_OFFER_TIMES_KEY, engine::PlainJson::ToText(m_offerTimings));
    }
}

} // namespace TamselMeta
