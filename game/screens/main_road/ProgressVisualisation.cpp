/*
 * Places the marker on the track at start and, when the landing step runs, hops it from the dot
 * last shown to the current one. The last shown dot lives in run memory outside the component, so
 * a rebuilt map still knows where to start the hop. Init and the landing step both take their
 * start from CurrentTolberProgress, which keeps the first picture and the later hop in agreement.
 * With a chest available, Move fetches and claims the reward, then scrolls the dots; otherwise it
 * puts the character back to sleep. Its last acts are updating the play label and completing the
 * step.
 */
#include "screens/main_road/ProgressVisualisation.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Runtime.h"
#include "framework/audio/AudioEventPayloads.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/popups/SpinnerPopup.h"

namespace TamselMeta
{
namespace
{

using Source = InventoryItemBundle::BundleSourceType;

// The track outside the saga chest table: ten dots, at the start.
constexpr int FALLBACK_LEVELS_TO_REWARD = 10;

void Show(const engine::Ref<engine::RectTransform>& rect, bool shown)
{
    if (engine::RectTransform* live = rect.Get())
    {
        live->GetGameObject().SetActive(shown);
    }
}

} // namespace

ProgressVisualisation::Memory& ProgressVisualisation::RunMemory() const
{
    return Vantu::SingletonRegistry::Of(GetRuntime()).Value<Memory>();
}

void ProgressVisualisation::OnStart()
{
    StartCoroutine(Init());
}

bool ProgressVisualisation::IsChestPending() const
{
    return m_rewardManager != nullptr && m_rewardManager->IsRewardBundleAvailable(Source::SagaProgress);
}

// An empty track answers 0 rather than -1, which keeps the bounds of std::clamp in order for the
// callers.
int ProgressVisualisation::LastDot() const
{
    return std::max(0, static_cast<int>(m_dots.size()) - 1);
}

// An index off the track or an unset dot gives x 0, so callers need no check of their own.
float ProgressVisualisation::DotX(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_dots.size()) || !m_dots[static_cast<std::size_t>(index)])
    {
        return 0.0f;
    }
    return m_dots[static_cast<std::size_t>(index)]->GetAnchoredPosition().x;
}

void ProgressVisualisation::SetMarkerX(float x)
{
    if (engine::RectTransform* marker = m_tolber.Get())
    {
        marker->SetAnchoredPosition({x, marker->GetAnchoredPosition().y});
    }
}

int ProgressVisualisation::CurrentLevel() const
{
    return m_progress != nullptr ? m_progress->GetCurrentLevel() : 1;
}

// Derives the start of the next hop. Without saga progress it reports ten levels with 0 done and 0
// shown. A pending chest puts the start one short of the reward, for instance 9 of 10, whatever
// the memory says. Otherwise the remembered dot is used.
void ProgressVisualisation::CurrentTolberProgress(int& levelsToReward, int& current, int& previouslyShown) const
{
    previouslyShown = 0;
    if (m_rewardManager == nullptr || !m_rewardManager->CurrentSagaRewardProgress(levelsToReward, current))
    {
        levelsToReward = FALLBACK_LEVELS_TO_REWARD;
        current = 0;
        return;
    }
    if (IsChestPending())
    {
        previouslyShown = levelsToReward - 1;
        return;
    }
    previouslyShown = RunMemory().lastShownTolberProgress;
    if (previouslyShown == -1)
    {
        // With nothing remembered, the character normally starts on its current dot and no hop is
        // due. The exception is a player who has just won level 1 (saga level now 2) and left
        // through the completed screen: starting from 0 lets that first hop be seen.
        const bool firstLevelJustWon =
            m_progress != nullptr && m_progress->GetSagaLevel() == 2 && leftThroughCompleted && leftThroughCompleted();
        previouslyShown = firstLevelJustWon ? 0 : current;
    }
}

engine::Routine ProgressVisualisation::Init()
{
    // Create must not run before the animator has initialised, hence the wait. An unwired animator
    // skips it.
    while (m_tolberAnimation && !m_tolberAnimation->HasInitialized())
    {
        co_await engine::NextFrame{};
    }
    const bool pending = IsChestPending();
    int levelsToReward = 0;
    int current = 0;
    int previouslyShown = 0;
    CurrentTolberProgress(levelsToReward, current, previouslyShown);
    const int p = std::clamp(previouslyShown, 0, LastDot());
    SetMarkerX(DotX(p));
    if (ProgressAnimator* animator = m_tolberAnimation.Get())
    {
        animator->Create();
    }
    if (PlayButton* button = m_playButton.Get())
    {
        const int level = CurrentLevel();
        // While a hop is still to come the label stays one level behind, and Move raises it with
        // effects. With current 4 and last shown 3 at level 15 it reads 14; with both at 4 it
        // reads 15 at once, because the landing step then leaves the label alone.
        button->UpdateLevelNumber(p < current || pending ? level - 1 : level, false);
    }
}

// Chooses between the chest run to the last dot, a plain hop and no movement. On the two moving
// paths the completion is handed to Move; the other exits call it directly, so the step's sequence
// is not left waiting.
void ProgressVisualisation::LevelRewardProgressSequence(CallbackData* callback)
{
    std::function<void()> onCompleted = callback != nullptr ? callback->onCompleted : nullptr;
    const auto complete = [&onCompleted] {
        if (onCompleted)
        {
            onCompleted();
        }
    };
    // A second request during a running hop is completed without starting another, since two Move
    // routines would both write the marker's position.
    if (!IsActiveAndEnabled() || m_moving)
    {
        complete();
        return;
    }
    int levelsToReward = 0;
    int current = 0;
    int previouslyShown = 0;
    CurrentTolberProgress(levelsToReward, current, previouslyShown);
    const int p = std::clamp(previouslyShown, 0, LastDot());
    const float startX = DotX(p);
    Memory& memory = RunMemory();
    if (m_rewardManager != nullptr && m_rewardManager->IsSagaProgressRewardAvailable())
    {
        // The memory is written before the routine starts, so a hop cut short is not repeated from
        // the old dot. The chest path sets it to 0 later, once the reward is dealt with.
        memory.lastShownTolberProgress = current;
        StartCoroutine(Move(startX, DotX(LastDot()), true, std::move(onCompleted)));
        return;
    }
    if (p == current)
    {
        memory.lastShownTolberProgress = p;
        complete();
        return;
    }
    memory.lastShownTolberProgress = current;
    // Progress beyond the wired dots ends on the last one.
    StartCoroutine(Move(startX, DotX(std::min(LastDot(), current)), false, std::move(onCompleted)));
}

// Runs the timed stages in order: pause, wake, hop, pause, then chest or sleep. m_moving stays
// true throughout and turns away further landing steps.
engine::Routine ProgressVisualisation::Move(float startX, float endX, bool endOfDots, std::function<void()> onDone)
{
    m_moving = true;
    co_await engine::WaitForSeconds{m_waitBeforeWakeUp};
    engine::GameObject* source = m_tolber ? &m_tolber->GetGameObject() : nullptr;
    TolberMoveAudioEventArgs wake(source, "ui/ui_progress_wakeup");
    AudioWrapper::Post("TolberMove", wake);
    if (ProgressAnimator* animator = m_tolberAnimation.Get())
    {
        animator->Move();
    }
    co_await engine::WaitForSeconds{m_wakeUpDuration};
    AudioWrapper::Post("ui/ui_progress_jump");
    float timer = 0.0f;
    while (timer < m_hopDuration)
    {
        const float dt = GetRuntime().GetTime().DeltaTime();
        timer += dt;
        // The clamp keeps a curve that overshoots from carrying the marker past either end. With
        // the linear default, 0.25 s of a 0.5 s hop gives t = 0.5, so a hop from x 100 to 160
        // stands at 130.
        const float t = std::clamp(m_moveLerpCurve.Evaluate(timer / m_hopDuration), 0.0f, 1.0f);
        SetMarkerX(startX + (endX - startX) * t);
        co_await engine::WaitForSeconds{dt};
    }
    co_await engine::WaitForSeconds{m_waitAfterHop};
    // Lands exactly on the dot, whatever value the curve ended with.
    SetMarkerX(endX);
    if (endOfDots)
    {
        // Availability is asked again because time has passed since the landing step checked it.
        // The dots scroll even if the chest is no longer available.
        if (m_rewardManager != nullptr && m_rewardManager->IsSagaProgressRewardAvailable())
        {
            co_await ShowSagaChestReward();
        }
        co_await ScrollDots();
    }
    else
    {
        if (ProgressAnimator* animator = m_tolberAnimation.Get())
        {
            animator->FallAsleep();
        }
        AudioWrapper::Post("ui/ui_progress_fallasleep");
    }
    if (PlayButton* button = m_playButton.Get())
    {
        button->UpdateLevelNumber(CurrentLevel(), true);
    }
    // Cleared before the completion runs, so a callback that requests the next landing step is not
    // turned away as still moving.
    m_moving = false;
    if (onDone)
    {
        onDone();
    }
}

// Fetches the chest's reward, waits for the answer, then has it shown and claimed. It must run
// before ScrollDots, which brings back the chest hidden here.
engine::Routine ProgressVisualisation::ShowSagaChestReward()
{
    Show(m_chest, false);
    if (ProgressAnimator* animator = m_tolberAnimation.Get())
    {
        animator->Treasure();
    }
    co_await engine::WaitForSeconds{m_treasureDuration};
    Vantu::Debug::Log("[ProgressVisualization] Starting fetching reward");
    // Shared with the callback, which may come after this routine was stopped.
    auto fetched = std::make_shared<std::optional<std::optional<Reward>>>();
    bool contacted = false;
    try
    {
        contacted = m_rewardManager->GetReward(
            Source::SagaProgress,
            [fetched](std::optional<Reward> reward) {
                Vantu::Debug::Log(std::string("[ProgressVisualization] Fetch finished: ") +
                                  (reward ? "got reward" : "reward not found"));
                *fetched = std::move(reward);
            },
            RequestType::Mandatory);
    }
    catch (const std::invalid_argument& error)
    {
        // The failure is stored as an answer without a reward; otherwise the wait loop would never
        // end.
        Vantu::Debug::LogError(std::string("[ProgressVisualization] The saga chest cannot be read: ") + error.what());
        *fetched = std::optional<Reward>();
    }
    engine::Ref<SpinnerPopup> spinner;
    // The spinner is needed only when a request went out and its callback has not already run
    // inside GetReward.
    if (contacted && !fetched->has_value())
    {
        Vantu::Debug::Log("[ProgressVisualization] Server request started - Spinner shown");
        if (SpinnerPopup* shown = Vantu::UI::PopupHost::Show<SpinnerPopup>())
        {
            shown->SetMessage("");
            spinner = shown;
        }
    }
    while (!fetched->has_value())
    {
        co_await engine::NextFrame{};
    }
    // Looked up through the Ref, since the popup may have gone during the wait.
    if (SpinnerPopup* shown = spinner.Get())
    {
        Vantu::Debug::Log("[ProgressVisualization] Spinner closed");
        shown->Close();
    }
    const std::optional<Reward>& reward = **fetched;
    Memory& memory = RunMemory();
    if (!reward)
    {
        // Without a reward the track still starts over at the first dot.
        memory.lastShownTolberProgress = 0;
        co_return;
    }
    if (reward->items.empty())
    {
        // Nothing to show: the chest is claimed at once, so that the next landing does not wait on it.
        m_rewardManager->ClaimReward(*reward);
        memory.lastShownTolberProgress = 0;
        co_return;
    }
    Vantu::Debug::Log("[ProgressVisualization] Show saga chest reward");
    auto claimed = std::make_shared<std::optional<bool>>();
    m_rewardManager->ApplyLevelUpReward(reward, -1, [claimed](bool result) { *claimed = result; });
    while (!claimed->has_value())
    {
        co_await engine::NextFrame{};
    }
    Vantu::Debug::Log(std::string("[ProgressVisualization] Saga chest claiming done, result: ") +
                      (**claimed ? "True" : "False"));
    // Only a successful claim restarts the track at 0; after a failed one the progress stored
    // before the hop remains.
    if (**claimed)
    {
        memory.lastShownTolberProgress = 0;
    }
}

// Moves dots 1 to n-1 left by one full loop while dot 0 is hidden, and carries the marker back to
// the start with the last dot. Fewer than two dots, or no first dot, only brings the chest back.
engine::Routine ProgressVisualisation::ScrollDots()
{
    const int n = static_cast<int>(m_dots.size());
    if (n < 2 || !m_dots[0])
    {
        Show(m_chest, true);
        co_return;
    }
    const auto* own = GetComponent<engine::RectTransform>();
    const float trackWidth = own != nullptr ? own->GetRect().width : 0.0f;
    // The loop is one cell shorter than the track because the hidden first dot does not travel.
    // Ten dots on a 500 wide track give w = 450.
    const float w = trackWidth * static_cast<float>(n - 1) / static_cast<float>(n);
    Show(m_dots[0], false);
    const float firstX = DotX(0);
    float timer = 0.0f;
    while (timer < m_scrollDuration)
    {
        const float dt = GetRuntime().GetTime().DeltaTime();
        for (int i = 1; i < n; ++i)
        {
            engine::RectTransform* dot = m_dots[static_cast<std::size_t>(i)].Get();
            if (dot == nullptr)
            {
                continue;
            }
            float x = dot->GetAnchoredPosition().x - w * dt / m_scrollDuration;
            // A dot passing the first place re-enters one loop further right. With the first dot
            // at 25 and w = 450, a dot reaching 20 continues at 470.
            if (x < firstX)
            {
                x += w;
            }
            dot->SetAnchoredPosition({x, dot->GetAnchoredPosition().y});
        }
        // The last dot pushes the marker left as it passes. Once that dot wraps to the right end
        // it no longer lies left of the marker, which then stays near the first place.
        if (m_tolber && DotX(n - 1) < m_tolber->GetAnchoredPosition().x)
        {
            SetMarkerX(DotX(n - 1));
        }
        timer += dt;
        co_await engine::WaitForSeconds{dt};
    }
    Show(m_chest, true);
    Show(m_dots[0], true);
    const float cell = m_dots[0]->GetRect().width;
    for (int i = 1; i < n; ++i)
    {
        if (engine::RectTransform* dot = m_dots[static_cast<std::size_t>(i)].Get())
        {
            // Frame steps rarely add up to exactly one loop, so the dots are set to their cell
            // centres: with a cell of 50, dot 1 goes to 75 and dot 9 to 475.
            dot->SetAnchoredPosition({(static_cast<float>(i) + 0.5f) * cell, dot->GetAnchoredPosition().y});
        }
    }
    co_await engine::NextFrame{};
}

} // namespace TamselMeta
