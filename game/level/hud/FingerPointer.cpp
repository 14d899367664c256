/*
 * Runs the hint finger from one coroutine: it waits until the level is running, then on each pass
 * either animates the hint on show or counts idle time towards the next one. Match and booster
 * events cut in from outside by clearing the timer and hiding the finger, so m_timer and m_showing
 * are shared between the events and the coroutine. The children are switched on and off to show
 * and hide a hint, while this object itself stays active.
 */
#include "level/hud/FingerPointer.h"

#include <cmath>

#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/boosters/BoosterManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore
{

void FingerPointer::OnStart()
{
    // Switched off, the finger starts neither listeners nor coroutine, so no hint can show.
    if (!useTutorialFinger)
    {
        GetGameObject().SetActive(false);
        return;
    }
    // Starting with a full timer makes the first hint due as soon as the start delay ends, unless
    // a match or booster clears it in that time; then a full m_fingerFrequency passes first.
    m_timer = m_fingerFrequency;
    // Taken before any press animation, as Hide and Animate both set the scale from this value.
    m_restScale = GetTransform().GetLocalScale();
    SetChildrenActive(false);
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
    Hide();
}

void FingerPointer::BoosterActivated(VurOzaCore::BoosterActivated* /*data*/)
{
    ResetTimer();
    Hide();
}

void FingerPointer::SetChildrenActive(bool active)
{
    for (std::size_t i = 0; i < GetGameObject().ChildCount(); ++i)
    {
        GetGameObject().GetChildAt(i).SetActive(active);
    }
}

void FingerPointer::Show(engine::GameObject* target)
{
    m_target = target;
    m_targetAt = target != nullptr ? target->GetTransform().GetPosition() : engine::Vector3{};
    GetTransform().SetPosition({m_targetAt.x, m_targetAt.y, 0.0f});
    m_shownFor = 0.0f;
    m_showing = true;
    SetChildrenActive(true);
    ++m_hints;
}

void FingerPointer::Hide()
{
    if (!m_showing)
    {
        return;
    }
    m_showing = false;
    m_target = nullptr;
    // Hiding can fall in the middle of a press, so the scale is put back for the next hint.
    GetTransform().SetLocalScale(m_restScale);
    SetChildrenActive(false);
}

void FingerPointer::Animate(float deltaTime)
{
    m_shownFor += deltaTime;
    const engine::GameObject* target = m_target.Get();
    // A target that is gone or inactive counts as moved, and the null test must come first because
    // the later tests dereference it.
    const bool moved = target == nullptr || !target->ActiveInHierarchy() ||
                       (target->GetTransform().GetPosition() - m_targetAt).Magnitude() > MOVED_DISTANCE;
    const bool touched = GetRuntime().GetServer<engine::InputServer>().GetTouchCount() > 0;
    if (m_shownFor >= SHOW_SECONDS || moved || touched)
    {
        // A hint the player acted on, or one the board moved away from, counts as a move.
        if (moved || touched)
        {
            ResetTimer();
        }
        Hide();
        return;
    }
    // A press: the finger dips to 85 % and back once a period.
    const float phase = std::fmod(m_shownFor, TAP_PERIOD) / TAP_PERIOD;
    // Half a sine wave gives 1 at both ends of the period: at 1.5 s shown, phase is 0.3 / 1.2 =
    // 0.25, the sine about 0.71 and the scale about 0.89.
    const float press = 1.0f - 0.15f * std::sin(phase * engine::Mathf::PI);
    GetTransform().SetLocalScale(m_restScale * press);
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
    // Once the level stops running the loop ends for good; nothing here starts the coroutine
    // again.
    while (m_vurOzaLevel && m_vurOzaLevel->IsLevelRunning())
    {
        const float deltaTime = GetRuntime().GetTime().DeltaTime();
        if (m_showing)
        {
            Animate(deltaTime);
        }
        else
        {
            // Time counts only while hidden, so with the defaults a hint left to run its 2.4 s is
            // followed by the next 10 s after it hides.
            m_timer += deltaTime;
            if (m_timer >= m_fingerFrequency)
            {
                m_timer = 0.0f;
                Show(FindFingerTarget());
            }
        }
        co_await engine::WaitForSeconds{deltaTime};
    }
    Hide();
}

engine::Vector2 FingerPointer::FindFingerPosition()
{
    const engine::GameObject* target = FindFingerTarget();
    if (target == nullptr)
    {
        return {};
    }
    const engine::Vector3 position = target->GetTransform().GetPosition();
    return {position.x, position.y};
}

engine::GameObject* FingerPointer::FindFingerTarget()
{
    VurOzaLevel* level = m_vurOzaLevel.Get();
    if (level == nullptr)
    {
        return nullptr;
    }
    engine::Random& random = GetRuntime().GetRandom();
    if (BoosterManager* boosterService = level->Boosters();
        boosterService != nullptr && !boosterService->boosters.empty())
    {
        const auto& boosters = boosterService->boosters;
        engine::GameObject* booster =
            boosters[static_cast<std::size_t>(random.Range(0, static_cast<int>(boosters.size())))].Get();
        if (booster != nullptr)
        {
            return booster;
        }
    }
    MatchManager* matches = level->matchManager.Get();
    if (matches == nullptr)
    {
        return nullptr;
    }
    const std::vector<std::vector<Matchable*>> groups = matches->FindAllGroups(false);
    const std::vector<Matchable*>* largest = nullptr;
    for (const std::vector<Matchable*>& group : groups)
    {
        // The strict comparison keeps the first of equal groups: sizes 3, 5, 5 pick the second
        // group.
        if (largest == nullptr || group.size() > largest->size())
        {
            largest = &group;
        }
    }
    if (largest == nullptr || largest->empty())
    {
        return nullptr;
    }
    Matchable* ball = (*largest)[static_cast<std::size_t>(random.Range(0, static_cast<int>(largest->size())))];
    return &ball->GetGameObject();
}

} // namespace VurOzaCore
