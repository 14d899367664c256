#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "framework/events/GameEvent.h"
#include "framework/save/IUserPrefs.h"

namespace TamselMeta
{

/// The player's lives, kept in the save data under "Lives". A configured manager asset.
class LifeManager : public engine::Asset
{
public:
    static constexpr int MAX_LIVES = 5;

    /// The save data the count lives in; without one every read answers 0 and writes do nothing.
    void SetUserPrefs(Vantu::IO::IUserPrefs* userPrefs) { m_userPrefs = userPrefs; }
    /// Raised after the count changed, when set.
    void SetLivesChangedEvent(Vantu::GameEvent* livesChangedEvent) { m_livesChangedEvent = livesChangedEvent; }

    /// Whether a level may be started: the count is above 0.
    bool HasAnyKindOfLives();
    /// The stored count (0 when absent). updateLives asks for the refill first (no refill yet).
    int GetLives(bool updateLives);
    /// Adds amount (capped at MAX_LIVES) and raises the changed event when asked; an amount of 0 or
    /// less only logs.
    void AddLives(int amount, bool callLivesChangedEvent);
    /// Takes one life (never below 0) and raises the changed event.
    void ConsumeLife();

private:
    void Store(int lives, bool callLivesChangedEvent);

    Vantu::IO::IUserPrefs* m_userPrefs = nullptr;
    engine::Ref<Vantu::GameEvent> m_livesChangedEvent;
};

} // namespace TamselMeta
