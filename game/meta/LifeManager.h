#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/ManagerAsset.h"
#include "framework/save/IUserPrefs.h"
#include "meta/UtcClock.h"

namespace TamselMeta
{

class GameParameters;
class Inventory;
class UserData;

/// The player's lives: at most 5, one regained per refill period, all refilled by a bought
/// refill, none needed while unlimited lives run. The count and its refill clock are local saved
/// data; the end of unlimited lives is synced user data. A configured manager asset.
class LifeManager : public Vantu::ManagerAsset
{
public:
    static constexpr int MAX_LIVES = 5;
    static constexpr int MaxLifeCount = MAX_LIVES;
    static constexpr int DEFAULT_SECONDS_TO_LIFE_REFILL = 1200;
    static constexpr std::string_view LivesKey = "Lives";
    static constexpr std::string_view LifeRefill = "LifeRefill";
    static constexpr std::string_view UnlimitedLives = "UnlimitedLives";
    static constexpr std::string_view UnlimitedLivesEnd = "UnlimitedLivesEnd";
    static constexpr std::string_view LastRefillTimeParameter = "LastRefillTime";

    // Wiring, set by content; may be null.
    Vantu::IO::IUserPrefs* UserPrefs = nullptr;
    UserData* userData = nullptr;
    Inventory* inventory = nullptr;
    GameParameters* gameParameters = nullptr;

    /// The save data the count lives in; without one every read answers 0 and writes do nothing.
    void SetUserPrefs(Vantu::IO::IUserPrefs* userPrefs) { UserPrefs = userPrefs; }
    /// Raised after the count changed, when set.
    void SetLivesChangedEvent(Vantu::GameEvent* livesChangedEvent) { m_livesChangedEvent = livesChangedEvent; }
    /// The UTC clock (milliseconds); the device's by default.
    void SetUtcClock(UtcClock clock) { m_clock = std::move(clock); }

    /// A first run gets 5 lives and the refill clock at now; later runs apply the elapsed refills.
    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    void Reset() override { SetIsInit(false); }

    /// Seconds per regained life.
    int SecondsToLifeRefill() const;
    /// Whether a level may be started: unlimited lives, or a count above 0 after refills.
    bool HasAnyKindOfLives();
    /// The stored count; updateLives applies the elapsed refills first.
    int GetLives(bool updateLives);
    /// Adds amount (capped at MAX_LIVES) and raises the changed event when asked; an amount of 0 or
    /// less only logs.
    void AddLives(int amount, bool callLivesChangedEvent);
    /// Takes one life (never below 0) and raises the changed event; none while unlimited.
    void ConsumeLife();
    void UpdateLivesCount();
    /// -1 at full lives, else the seconds until the next refill.
    float GetSecondsToNextLife();
    std::int64_t GetLastLivesRefillTime();
    void SetLastLivesRefillTime(std::int64_t seconds);
    /// Withdraws one bought life refill and, when that succeeds, fills the lives.
    void ConsumeLifeRefillProduct(std::string_view productId, std::string_view usedCurrency,
                                  std::string_view placement);
    bool IsUnlimitedLivesEnabled();
    /// Side-effect free form for analytics; false while the user data is not initialised.
    bool HasUnlimitedLives() const;
    void StartUnlimitedLives(std::int64_t seconds);
    void FinishUnlimitedLives();
    /// End minus now in milliseconds; negative once over.
    std::int64_t GetUnlimitedLivesEndTime() const;
    /// Turns held unlimited-lives minutes into time; false when none are held.
    bool ConsumeUnlimitedLivesProducts();
    void GrantUnlimitedLives() { StartUnlimitedLives(900); }
    void EndUnlimitedLives();

private:
    void Store(int lives);
    void RaiseLivesChanged();
    std::int64_t NowMillis() const;
    std::int64_t NowSeconds() const;
    std::int64_t UnlimitedEndMillis() const;

    engine::Ref<Vantu::GameEvent> m_livesChangedEvent;
    UtcClock m_clock;
};

} // namespace TamselMeta
