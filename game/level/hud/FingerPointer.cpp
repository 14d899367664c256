#include "level/hud/FingerPointer.h"

#include "board/GameplayEventPayloads.h"
#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/boosters/BoosterManager.h"
#include "engine/core/Runtime.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore
{

void FingerPointer::OnStart()
{
    if (!useTutorialFinger)
    {
        GetGameObject().SetActive(false);
        return;
    }
    m_timer = m_fingerFrequency;
    for (std::size_t i = 0; i < GetGameObject().ChildCount(); ++i)
    {
        GetGameObject().GetChildAt(i).SetActive(false);
    }
    if (!m_vurOzaLevel)
    {
        m_vurOzaLevel = GetRuntime().FindObjectOfType<VurOzaLevel>();
    }
    matchablesMatchedListener.StartListening(*this);
    boosterActivatedListener.StartListening(*this);
    StartCoroutine(PointerRoutine());
}

void FingerPointer::OnDestroy()
{
    matchablesMatchedListener.StopListening();
    boosterActivatedListener.StopListening();
    MonoBehaviour::OnDestroy();
}

void FingerPointer::MatchablesMatched(VurOzaCore::MatchablesMatched* /*data*/)
{
    ResetTimer();
}

void FingerPointer::BoosterActivated(VurOzaCore::BoosterActivated* /*data*/)
{
    ResetTimer();
}

engine::Routine FingerPointer::PointerRoutine()
{
    // The goals popup is up by the time play begins; a skipped start, or one without the level
    // flow, shows none and must not hold the hints back for good.
    while (m_vurOzaLevel && !m_vurOzaLevel->IsLevelRunning() && m_vurOzaLevel->GetLevelGoalsPopup() == nullptr)
    {
        co_await engine::NextFrame{};
    }
    while (m_vurOzaLevel && m_vurOzaLevel->GetLevelGoalsPopup() != nullptr)
    {
        co_await engine::NextFrame{};
    }
    // A level whose start takes long (a camera preview) is not running yet: counting the delay from
    // the first frame would find it not running and end the hints for good.
    while (m_vurOzaLevel && !m_vurOzaLevel->IsLevelRunning())
    {
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{FIRST_HINT_DELAY};
    while (m_vurOzaLevel && m_vurOzaLevel->IsLevelRunning())
    {
        m_timer += GetRuntime().GetTime().DeltaTime();
        if (m_timer >= m_fingerFrequency)
        {
            m_timer = 0.0f;
            const engine::Vector2 position = FindFingerPosition();
            GetTransform().SetPosition({position.x, position.y, 0.0f});
            for (std::size_t i = 0; i < GetGameObject().ChildCount(); ++i)
            {
                GetGameObject().GetChildAt(i).SetActive(true);
            }
            ++m_hints;
        }
        co_await engine::WaitForSeconds{GetRuntime().GetTime().DeltaTime()};
    }
}

engine::Vector2 FingerPointer::FindFingerPosition()
{
    VurOzaLevel* level = m_vurOzaLevel.Get();
    if (level == nullptr)
    {
        return {};
    }
    engine::Random& random = GetRuntime().GetRandom();
    if (BoosterManager* boosterService = level->Boosters();
        boosterService != nullptr && !boosterService->boosters.empty())
    {
        const auto& boosters = boosterService->boosters;
        const engine::GameObject* booster =
            boosters[static_cast<std::size_t>(random.Range(0, static_cast<int>(boosters.size())))].Get();
        if (booster != nullptr)
        {
            const engine::Vector3 position = booster->GetTransform().GetPosition();
            return {position.x, position.y};
        }
    }
    MatchManager* matches = level->matchManager.Get();
    if (matches == nullptr)
    {
        return {};
    }
    const std::vector<std::vector<Matchable*>> groups = matches->FindAllGroups(false);
    const std::vector<Matchable*>* largest = nullptr;
    for (const std::vector<Matchable*>& group : groups)
    {
        if (largest == nullptr || group.size() > largest->size())
        {
            largest = &group;
        }
    }
    if (largest == nullptr || largest->empty())
    {
        return {};
    }
    const Matchable* ball = (*largest)[static_cast<std::size_t>(random.Range(0, static_cast<int>(largest->size())))];
    const engine::Vector3 position = ball->GetTransform().GetPosition();
    return {position.x, position.y};
}

} // namespace VurOzaCore
