/*
 * Works out the player's lives on demand from a saved count and a saved refill time; no timer runs
 * here. UpdateLivesCount turns elapsed time into lives, and GetLives(true) and
 * GetSecondsToNextLife go through it. Unlimited lives are an end time in userData, compared with
 * the same clock. IsUnlimitedLivesEnabled also clears an end that has passed, so even a question
 * may write saved data. The refill time is kept in seconds, the unlimited end in milliseconds.
 */
#include "meta/LifeManager.h"

#include <algorithm>
#include <string>

#include "framework/kernel/Debug.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/UserData.h"

namespace TamselMeta
{

std::int64_t LifeManager::NowMillis() const
{
    return m_clock ? m_clock() : DeviceUtcMillis();
}

std::int64_t LifeManager::NowSeconds() const
{
    return NowMillis() / 1000;
}

int LifeManager::SecondsToLifeRefill() const
{
    if (gameParameters == nullptr)
    {
        return DEFAULT_SECONDS_TO_LIFE_REFILL;
    }
    const int seconds = gameParameters->SecondsToLifeRefill();
    // UpdateLivesCount divides by this period, so a value of 0 or less must not get through.
    if (seconds <= 0)
    {
        Vantu::Debug::LogError("secondsToLifeRefill " + std::to_string(seconds) +
                               " refused: " + std::to_string(DEFAULT_SECONDS_TO_LIFE_REFILL) + " used");
        return DEFAULT_SECONDS_TO_LIFE_REFILL;
    }
    return seconds;
}

void LifeManager::Init(const InitDone& onInitDone)
{
    SetIsInit(true);
    // A stored time of 0, which is also the answer when nothing is saved, marks the first run.
    if (GetLastLivesRefillTime() == 0)
    {
        AddLives(MAX_LIVES, true);
        SetLastLivesRefillTime(NowSeconds());
    }
    else
    {
        UpdateLivesCount();
    }
    if (onInitDone)
    {
        onInitDone(typeid(*this));
    }
}

bool LifeManager::HasAnyKindOfLives()
{
    return IsUnlimitedLivesEnabled() || GetLives(true) > 0;
}

int LifeManager::GetLives(bool updateLives)
{
    if (updateLives)
    {
        UpdateLivesCount();
    }
    return UserPrefs != nullptr ? UserPrefs->GetInt(LivesKey, 0) : 0;
}

void LifeManager::AddLives(int amount, bool callLivesChangedEvent)
{
    if (amount <= 0)
    {
        Vantu::Debug::LogError("Trying to add '" + std::to_string(amount) + "' lives, which should not be possible");
        return;
    }
    const int current = GetLives(false);
    // The sum is formed in a wider type so that a large amount cannot overflow before the cap: 4 +
    // 3 gives 7 and is stored as 5.
    const int lives = static_cast<int>(std::min<long long>(static_cast<long long>(current) + amount, MAX_LIVES));
    if (lives != current)
    {
        Store(lives);
    }
    // Raised on request even if the count was already at the cap and nothing was stored.
    if (callLivesChangedEvent)
    {
        RaiseLivesChanged();
    }
}

void LifeManager::ConsumeLife()
{
    if (IsUnlimitedLivesEnabled())
    {
        return;
    }
    const int lives = GetLives(false);
    // Leaving full lives starts a new wait. Without this, time that passed while full would
    // shorten the wait for the next life.
    if (lives == MAX_LIVES)
    {
        SetLastLivesRefillTime(NowSeconds());
    }
    Store(std::max(lives - 1, 0));
    RaiseLivesChanged();
}

void LifeManager::UpdateLivesCount()
{
    if (IsUnlimitedLivesEnabled())
    {
        // Keeps the count full and the refill time current, so an unlimited period does not build
        // up refills.
        AddLives(MAX_LIVES, false);
        SetLastLivesRefillTime(NowSeconds());
        return;
    }
    const std::int64_t now = NowSeconds();
    const std::int64_t last = GetLastLivesRefillTime();
    const std::int64_t period = SecondsToLifeRefill();
    if (now < last)
    {
        // A clock set back before the refill clock restarts it rather than withholding lives.
        SetLastLivesRefillTime(now);
        return;
    }
    if (now < last + period)
    {
        return;
    }
    // Time past the first due refill. With a period of 1200 and 3000 seconds since the last
    // refill, elapsed is 1800 and refills is 1800 / 1200 + 1 = 2.
    const std::int64_t elapsed = now - last - period;
    const std::int64_t refills = std::min<std::int64_t>(elapsed / period + 1, MAX_LIVES);
    AddLives(static_cast<int>(refills), false);
    // Keeps the started part of the next period. In that example 1800 % 1200 = 600, so the refill
    // time becomes 600 seconds ago and the next life is due in 600 seconds. Storing now would lose
    // that progress.
    SetLastLivesRefillTime(now - elapsed % period);
}

float LifeManager::GetSecondsToNextLife()
{
    if (GetLives(true) >= MAX_LIVES)
    {
        return -1.0f;
    }
    // Read only after GetLives(true), which may have moved the refill time forward.
    const std::int64_t left = GetLastLivesRefillTime() + SecondsToLifeRefill() - NowSeconds();
    return static_cast<float>(std::max<std::int64_t>(0, left));
}

std::int64_t LifeManager::GetLastLivesRefillTime()
{
    return UserPrefs != nullptr ? UserPrefs->GetLong(LastRefillTimeParameter, 0) : 0;
}

void LifeManager::SetLastLivesRefillTime(std::int64_t seconds)
{
    if (UserPrefs != nullptr)
    {
        UserPrefs->SetLong(LastRefillTimeParameter, seconds);
    }
}

void LifeManager::ConsumeLifeRefillProduct(std::string_view productId, std::string_view usedCurrency,
                                           std::string_view placement)
{
    const GameParameters::IngameProduct* product =
        gameParameters != nullptr ? gameParameters->GetIngameProduct(productId) : nullptr;
    if (product == nullptr || product->itemID != LifeRefill || inventory == nullptr)
    {
        return;
    }
    const int cost = product->costAmount;
    // The refill must leave the inventory before lives are given; if the withdrawal fails, neither
    // lives nor analytics follow.
    if (inventory->ApplyInventoryOperation(product->itemType, -1, LifeRefill) != OperationResult::Succeed)
    {
        return;
    }
    AddLives(MAX_LIVES, true);
    inventory->SendCurrencyUseAnalytics(cost, MAX_LIVES, usedCurrency, "purchase_lives", placement, "purchase_lives");
}

std::int64_t LifeManager::UnlimitedEndMillis() const
{
    return userData != nullptr ? userData->GetLong(UnlimitedLivesEnd) : 0;
}

bool LifeManager::IsUnlimitedLivesEnabled()
{
    const std::int64_t end = UnlimitedEndMillis();
    if (end >= NowMillis())
    {
        return true;
    }
    // An end above 0 has run out but is not yet cleared. Finishing sets it to 0, so the refill
    // time is restarted once and not at each later call.
    if (end > 0)
    {
        FinishUnlimitedLives();
    }
    return false;
}

bool LifeManager::HasUnlimitedLives() const
{
    return userData != nullptr && userData->IsInit() && UnlimitedEndMillis() >= NowMillis();
}

void LifeManager::StartUnlimitedLives(std::int64_t seconds)
{
    const std::int64_t end = NowMillis() + seconds * 1000;
    AddLives(MAX_LIVES, true);
    if (userData != nullptr)
    {
        userData->Set(UnlimitedLivesEnd, end);
    }
}

void LifeManager::FinishUnlimitedLives()
{
    if (userData != nullptr)
    {
        userData->Set(UnlimitedLivesEnd, std::int64_t{0});
    }
    // The next life is counted from the end of the unlimited period, not from a refill time saved
    // before it.
    SetLastLivesRefillTime(NowSeconds());
}

std::int64_t LifeManager::GetUnlimitedLivesEndTime() const
{
    return UnlimitedEndMillis() - NowMillis();
}

bool LifeManager::ConsumeUnlimitedLivesProducts()
{
    if (inventory == nullptr)
    {
        return false;
    }
    const std::int32_t minutes = inventory->GetItemCount(ItemType::Progress, UnlimitedLives);
    if (minutes <= 0)
    {
        return false;
    }
    inventory->ApplyInventoryOperation(ItemType::Progress, -minutes, UnlimitedLives);
    // Widened before multiplying, so large minute counts do not overflow.
    std::int64_t seconds = static_cast<std::int64_t>(minutes) * 60;
    const std::int64_t left = GetUnlimitedLivesEndTime();
    if (left > 0)
    {
        // Time still running is carried over, because StartUnlimitedLives replaces the end. 15
        // minutes with 90500 ms left give 900 + 90 = 990 seconds; the part below a second is
        // dropped.
        seconds += left / 1000;
    }
    StartUnlimitedLives(seconds);
    return true;
}

void LifeManager::EndUnlimitedLives()
{
    if (GetUnlimitedLivesEndTime() > 0)
    {
        // Moves the end of a running period to 15 seconds from now; the usual expiry check then
        // finishes it.
        StartUnlimitedLives(15);
    }
}

void LifeManager::Store(int lives)
{
    if (UserPrefs != nullptr)
    {
        UserPrefs->SetInt(LivesKey, lives);
    }
}

void LifeManager::RaiseLivesChanged()
{
    if (Vantu::GameEvent* changed = m_livesChangedEvent.Get())
    {
        changed->Raise(this);
    }
}

} // namespace TamselMeta
