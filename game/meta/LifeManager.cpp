#include "meta/LifeManager.h"

#include <algorithm>
#include <string>

#include "framework/kernel/Debug.h"

namespace TamselMeta
{
namespace
{
constexpr std::string_view LIVES_KEY = "Lives";
}

bool LifeManager::HasAnyKindOfLives()
{
    return GetLives(true) > 0;
}

int LifeManager::GetLives(bool /*updateLives*/)
{
    return UserPrefs ? UserPrefs->GetInt(LIVES_KEY, 0) : 0;
}

void LifeManager::AddLives(int amount, bool callLivesChangedEvent)
{
    if (amount <= 0)
    {
        Vantu::Debug::Log("Trying to add '" + std::to_string(amount) + "' lives, which should not be possible");
        return;
    }
    Store(std::min(GetLives(false) + amount, MAX_LIVES), callLivesChangedEvent);
}

void LifeManager::ConsumeLife()
{
    Store(std::max(GetLives(false) - 1, 0), true);
}

void LifeManager::Store(int lives, bool callLivesChangedEvent)
{
    if (UserPrefs)
    {
        UserPrefs->SetInt(LIVES_KEY, lives);
    }
    if (callLivesChangedEvent)
    {
        if (Vantu::GameEvent* changed = m_livesChangedEvent.Get())
        {
            changed->Raise(this);
        }
    }
}

} // namespace TamselMeta
