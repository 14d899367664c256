/*
 * Runs the celebration as one coroutine that OnStart launches and that ends by revealing the
 * panel. It alternates animation waits with waits for idle boosters. A tap sets m_skip, and from
 * then on the remaining animation stages are passed over, while the booster waits and the board's
 * own ending still run. Reveal then either plays the panel in or puts it straight into its final
 * loop. Continuing works apart from the sequence: m_continued lets it through once, to the
 * callback or to a plain close. The wired parts are optional, and a missing one is passed over
 * without stalling the sequence.
 */
#include "screens/level/LevelCompletePopup.h"

#include <algorithm>

#include "board/boosters/BoosterManager.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "framework/audio/AudioEventPayloads.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/animation/UIAnimSequencePlayer.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/runtime/VurOzaLevel.h"

namespace
{
/// The default of showInterstitialAfterLevel.
constexpr int INTERSTITIAL_AFTER_LEVEL = 5;

// A missing animator counts as ready and finished, so no wait hangs on it.
bool Initialized(const Vantu::SpineGraphicAnimator* animator)
{
    return animator == nullptr || animator->HasInitialized();
}

bool Ended(const Vantu::SpineGraphicAnimator* animator)
{
    return animator == nullptr || animator->CurrentAnimationEnded();
}

void SetActive(engine::Component* component, bool active)
{
    if (component != nullptr)
    {
        component->GetGameObject().SetActive(active);
    }
}

void Burst(ConfettiBurst* confetti)
{
    if (confetti != nullptr)
    {
        confetti->Burst();
    }
}

// Sets the animation, dropping whatever is still stacked on the animator first when clearFirst is
// set. A missing animator is ignored.
void Play(Vantu::SpineGraphicAnimator* animator, const Vantu::SpineGraphicAnimator::Animation& animation,
          bool clearFirst)
{
    if (animator == nullptr)
    {
        return;
    }
    if (clearFirst)
    {
        animator->ClearStack();
    }
    animator->SetAnimation(animation);
}
} // namespace

void LevelCompletePopup::SetLevelNumber(int levelNumber)
{
    m_levelNumber = levelNumber;
    if (Vantu::UI::LocalizedText* label = LevelNumberText.Get())
    {
        label->SetArgument("LevelNumber", levelNumber);
        // A plain localised text shows a new argument only when localised again.
        label->Localize();
    }
}

// Puts the popup into its hidden state before the sequence starts: panel scaled to zero, hands
// off, overlay transparent.
void LevelCompletePopup::OnStart()
{
    Popup::OnStart();
    if (engine::RectTransform* panel = background.Get())
    {
        panel->SetLocalScale({0.0f, 0.0f, 0.0f});
    }
    if (engine::GameObject* hands = TolberHands.Get())
    {
        hands->SetActive(false);
    }
    if (engine::Image* overlay = Overlay.Get())
    {
        engine::Color color = overlay->GetColor();
        // The alpha set in content is kept before it is zeroed, because the later fades use it as
        // their opaque end.
        m_overlayAlpha = color.a;
        color.a = 0.0f;
        overlay->SetColor(color);
    }
    m_level = GetRuntime().FindObjectOfType<VurOzaCore::VurOzaLevel>();
    StartCoroutine(LevelCompleteSequence(m_level));
}

bool LevelCompletePopup::SkipInput() const
{
    if (skipInput)
    {
        // A wired skipInput replaces the device check entirely; touches and the mouse button are
        // then not read.
        return skipInput();
    }
    const auto& input = GetRuntime().GetServer<engine::InputServer>();
    return input.GetTouchCount() > 0 || input.GetMouseButton();
}

// Marks the celebration as skipped and, if asked, has the board's boosters skip their ending too.
// The level may be gone by now, so it is looked up again.
void LevelCompletePopup::Skip(bool tellBoosters)
{
    m_skip = true;
    VurOzaCore::VurOzaLevel* level = m_level.Get();
    if (tellBoosters && level != nullptr && level->Boosters() != nullptr)
    {
        level->Boosters()->SetSkipEnding(true);
    }
}

// Takes allowed by reference and reads it anew each frame, so a flag that turns true during the
// wait takes effect at once. The referenced bool must therefore outlive the wait. Input before
// that is ignored, not remembered.
engine::Routine LevelCompletePopup::WaitSkippable(std::function<bool()> done, const bool& allowed, bool tellBoosters)
{
    // The condition is tested before the input, so a wait that is already over never counts as
    // skipped.
    while (!done())
    {
        if (allowed && SkipInput())
        {
            Skip(tellBoosters);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Polls once a frame until no booster is active. The level is resolved again each time, so a level
// that disappears, or has no booster manager, ends the wait instead of blocking the sequence.
engine::Routine LevelCompletePopup::WaitForIdleBoosters()
{
    while (true)
    {
        VurOzaCore::VurOzaLevel* level = m_level.Get();
        const VurOzaCore::BoosterManager* boosters = level != nullptr ? level->Boosters() : nullptr;
        if (boosters == nullptr || !boosters->HasActiveBoosters())
        {
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Moves the overlay's alpha linearly over game time. Fading from 0 to 0.8 in 0.5 seconds gives
// 0.25 * 0.8 = 0.2 after 0.125 seconds. The overlay is fetched again each frame because it may go
// away between frames.
engine::Routine LevelCompletePopup::OverlayFade(float from, float to, float duration)
{
    float timer = 0.0f;
    while (timer < duration)
    {
        timer += GetRuntime().GetTime().DeltaTime();
        if (engine::Image* overlay = Overlay.Get())
        {
            engine::Color color = overlay->GetColor();
            // The ratio is capped at 1, since the last frame usually carries the timer past the
            // duration.
            color.a = from + (to - from) * std::min(timer / duration, 1.0f);
            overlay->SetColor(color);
        }
        co_await engine::NextFrame{};
    }
    // Sets the exact end value. With a duration of zero the loop never runs, so nothing is divided
    // by zero and this alone applies the fade.
    if (engine::Image* overlay = Overlay.Get())
    {
        engine::Color color = overlay->GetColor();
        color.a = to;
        overlay->SetColor(color);
    }
}

// Brings up the panel at full scale with the centre animator in place of the bottom one. A skipped
// celebration goes straight to the loop with the hands showing; otherwise the appear animation
// plays and the hands wait for the character's event.
void LevelCompletePopup::Reveal(bool skipped)
{
    Burst(Confetti.Get());
    Vantu::SpineGraphicAnimator* center = LevelEndCenter.Get();
    SetActive(center, true);
    SetActive(LevelEndBottom.Get(), false);
    if (engine::RectTransform* panel = background.Get())
    {
        panel->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (skipped)
    {
        SetActive(LevelEndText.Get(), false);
        Play(center, LevelCompleteAnimations::popupLoop, true);
        if (engine::GameObject* hands = TolberHands.Get())
        {
            hands->SetActive(true);
        }
        m_revealed = true;
        return;
    }
    if (Vantu::UI::UIAnimSequencePlayer* player = AnimPlayer();
        player != nullptr && Vantu::UI::PopupHost::HasInstance())
    {
        player->Play(Vantu::UI::PopupHost::Instance()->DefaultAppearAnimName(), false);
    }
    if (center != nullptr)
    {
        center->ClearStack();
        center->PushAnimation(LevelCompleteAnimations::popupLoop);
        AudioWrapper::Post("character/character_jump");
        center->SetAnimation(LevelCompleteAnimations::end);
        // The handler holds its own reference and checks it when the event fires, as the hands may
        // be gone by then.
        const engine::Ref<engine::GameObject> hands = TolberHands;
        center->AddTrackEntryEventHandler("PopupHandsAppear", [hands] {
            if (engine::GameObject* live = hands.Get())
            {
                live->SetActive(true);
            }
        });
    }
    m_revealed = true;
}

engine::Routine LevelCompletePopup::LevelCompleteSequence(engine::Ref<VurOzaCore::VurOzaLevel> level)
{
    m_skip = false;
    Vantu::SpineGraphicAnimator* center = LevelEndCenter.Get();
    Vantu::SpineGraphicAnimator* bottom = LevelEndBottom.Get();
    Vantu::SpineGraphicAnimator* text = LevelEndText.Get();
    // Only the centre and the lettering are awaited here; the bottom animator gets its own wait
    // once it has been activated.
    while (!Initialized(center) || !Initialized(text))
    {
        co_await engine::NextFrame{};
    }
    StartCoroutine(OverlayFade(0.0f, m_overlayAlpha, OVERLAY_FADE_SECONDS));
    LevelCompleteAudioEventArgs args(nullptr, "music/stinger/level_completed_" + MorvuAudio::GetMusicKeyTag(), 0.0f,
                                     MorvuAudio::getSpeedFactor());
    AudioWrapper::Post("LevelComplete", args);
    AudioWrapper::Post("ui/ui_level_complete");
    Play(center, LevelCompleteAnimations::start, false);
    Play(text, LevelCompleteAnimations::start, false);
    // The first of two bursts; Reveal throws the second.
    Burst(Confetti.Get());
    // Skipping is allowed once the character says so.
    m_skipAllowedByCharacter = false;
    // Passed by reference to the later waits, which can be skipped from their first frame. As a
    // local of this coroutine it lives as long as they do.
    const bool always = true;
    const engine::Ref<LevelCompletePopup> self = this;
    if (center != nullptr)
    {
        // Until this event fires a tap does nothing in the first wait. Without a centre animator
        // no handler is needed, because that wait ends immediately.
        center->AddTrackEntryEventHandler("Skip", [self] {
            if (LevelCompletePopup* popup = self.Get())
            {
                popup->m_skipAllowedByCharacter = true;
            }
        });
    }
    const std::function<bool()> centerEnded = [center] { return Ended(center); };
    const std::function<bool()> bottomReady = [bottom] { return Initialized(bottom); };
    const std::function<bool()> bottomEnded = [bottom] { return Ended(bottom); };
    co_await WaitSkippable(centerEnded, m_skipAllowedByCharacter, true);
    // Also runs after a skip: boosters still in action must finish before the board's ending
    // begins.
    co_await WaitForIdleBoosters();
    // Remembers whether the bottom animation began, which m_skip alone can't tell: a tap may come
    // before its start or during it.
    bool bottomStarted = false;
    if (!m_skip)
    {
        Play(text, LevelCompleteAnimations::end, true);
        SetActive(center, false);
        SetActive(bottom, true);
        co_await WaitSkippable(bottomReady, always, true);
        co_await WaitForIdleBoosters();
    }
    if (!m_skip)
    {
        bottomStarted = true;
        Play(bottom, LevelCompleteAnimations::start, false);
        StartCoroutine(OverlayFade(m_overlayAlpha, 0.0f, OVERLAY_FADE_SECONDS));
        co_await WaitSkippable(bottomEnded, always, true);
    }
    // A tap during the bottom's start still leads into the loop, whereas a tap before it leaves
    // the bottom animator untouched.
    if (bottomStarted)
    {
        co_await WaitForIdleBoosters();
        Play(bottom, LevelCompleteAnimations::preEndingLoop, false);
    }
    // Named: GCC destroys a capturing temporary of a co_await expression twice.
    const std::function<void()> tapped = [self] {
        if (LevelCompletePopup* popup = self.Get())
        {
            popup->m_skip = true;
        }
    };
    if (VurOzaCore::VurOzaLevel* live = level.Get())
    {
        co_await live->LevelEndBallsAndBoostersPopCoroutine(m_skip, tapped);
    }
    StartCoroutine(OverlayFade(0.0f, m_overlayAlpha, OVERLAY_FADE_SECONDS));
    // A skip made at any earlier stage, the board's ending included, passes over the closing
    // animation.
    if (!m_skip)
    {
        Play(bottom, LevelCompleteAnimations::end, true);
        // The board's ending is over by now, so a tap here no longer tells the boosters.
        co_await WaitSkippable(bottomEnded, always, false);
        Reveal(false);
    }
    if (m_skip)
    {
        Reveal(true);
    }
}

bool LevelCompletePopup::ShowsInterstitial() const
{
    const int after =
        GameParameters != nullptr ? GameParameters->Data().showInterstitialAfterLevel : INTERSTITIAL_AFTER_LEVEL;
    // The configured level itself is still free of it: with the default of 5, level 5 gives false
    // and level 6 gives true.
    return m_levelNumber > after;
}

void LevelCompletePopup::ContinueClicked()
{
    // Button and back key both arrive here, so a second press, or one while the popup is
    // disappearing, must not run the callback again.
    if (m_continued || GetState() == State::Disappearing)
    {
        return;
    }
    m_continued = true;
    if (ShowsInterstitial())
    {
        // No advert is ever ready here: the interstitial closes at once.
        Vantu::Debug::Log(std::string("[LevelCompletePopup] Interstitial not ready: ") + INTERSTITIAL_PLACEMENT);
    }
    OnButtonClicked();
}

// With a callback the popup stays open, and closing it is left to the callback's owner.
void LevelCompletePopup::OnButtonClicked()
{
    if (callback)
    {
        callback();
    }
    else
    {
        Close();
    }
}
