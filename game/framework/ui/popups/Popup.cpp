/*
 * Runs a popup from opening to removal. Init gathers the buttons and the animation player, then
 * starts the appear coroutine, which plays the animation and enables the buttons. Close plays the
 * disappear animation before the popup is destroyed, the host told and the onClose actions run;
 * CloseImmediate takes the same steps without animation or sound.
 */
#include "framework/ui/popups/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/ui/animation/UIAnimSequencePlayer.h"
#include "framework/ui/popups/PopupAudioEventArgs.h"
#include "framework/ui/popups/PopupHost.h"

namespace Vantu::UI
{

// The popup's own name wins over the host's default; without a host the override is returned even
// when empty.
std::string Popup::AppearAnimName() const
{
    if (!m_overrideAppearAnimName.empty() || m_host == nullptr)
    {
        return m_overrideAppearAnimName;
    }
    return m_host->DefaultAppearAnimName();
}

std::string Popup::DisappearAnimName() const
{
    if (!m_overrideDisappearAnimName.empty() || m_host == nullptr)
    {
        return m_overrideDisappearAnimName;
    }
    return m_host->DefaultDisappearAnimName();
}

void Popup::Init(PopupHost& host, std::optional<Hashtable> content)
{
    m_buttons.clear();
    for (engine::Button* button : GetGameObject().GetComponentsInChildren<engine::Button>(false))
    {
        m_buttons.emplace_back(button);
    }
    m_animSequencePlayer = GetComponentInChildren<UIAnimSequencePlayer>(false);
    m_host = &host;
    SetContent(std::move(content));
    SetButtonsInteractable(false);
    // State, host and buttons are set before the coroutine starts, because CoAppear reads the host
    // for its animation name and, without a player, goes straight to Idle.
    m_state = State::Appearing;
    StartCoroutine(CoAppear());
}

void Popup::PostPopupSound(const char* eventName)
{
    PopupAudioEventArgs args(nullptr, eventName, nullptr);
    AudioWrapper::Post("Popup", args);
}

engine::Routine Popup::CoAppear()
{
    UIAnimSequencePlayer* player = m_animSequencePlayer.Get();
    if (player == nullptr)
    {
        OnAppeared();
        co_return;
    }
    player->Play(AppearAnimName(), true);
    PostPopupSound("popup_open");
    const engine::Time& time = GetRuntime().GetTime();
    const double start = time.UnscaledTimeAsDouble();
    // Unscaled time keeps the delay running while the game is paused by its time scale. With a
    // delay of 0 the first check is 0 <= 0, so at least one frame passes.
    while (time.UnscaledTimeAsDouble() - start <= m_enableButtonsDelay)
    {
        co_await engine::NextFrame{};
    }
    SetButtonsInteractable(true);
    // The reference is tested again each frame, since the player may be destroyed during the wait.
    while (m_animSequencePlayer && m_animSequencePlayer->Animating)
    {
        co_await engine::NextFrame{};
    }
    OnAppeared();
}

void Popup::OnAppeared()
{
    m_state = State::Idle;
    SetButtonsInteractable(true);
}

void Popup::OnDisappearing()
{
    m_state = State::Disappearing;
    SetButtonsInteractable(false);
    // Still drawn while it goes, but no longer shown: a tap there reaches what stays on screen.
    engine::CanvasGroup* group = GetGameObject().GetComponent<engine::CanvasGroup>();
    if (group == nullptr)
    {
        group = &GetGameObject().AddComponent<engine::CanvasGroup>();
    }
    group->SetBlocksRaycasts(false);
}

void Popup::SetButtonsInteractable(bool enabled)
{
    for (const engine::Ref<engine::Button>& button : m_buttons)
    {
        if (engine::Button* live = button.Get())
        {
            live->SetEnabled(enabled);
        }
    }
}

engine::Routine Popup::CoDisappear()
{
    UIAnimSequencePlayer* player = m_animSequencePlayer.Get();
    if (player == nullptr)
    {
        OnDisappeared();
        co_return;
    }
    player->Play(DisappearAnimName(), true);
    PostPopupSound("popup_close");
    while (m_animSequencePlayer && m_animSequencePlayer->Animating)
    {
        co_await engine::NextFrame{};
    }
    OnDisappeared();
}

void Popup::OnDisappeared()
{
    GetRuntime().Destroy(&GetGameObject());
    if (m_host != nullptr)
    {
        m_host->PopupClosed(*this);
    }
    // The host is told before these actions run. The size is read again on each pass, so an action
    // appended by another one runs too.
    for (std::size_t i = 0; i < onClose.size(); ++i)
    {
        // Copy: an action may append to the list and move it.
        const std::function<void()> action = onClose[i];
        if (action)
        {
            action();
        }
    }
}

bool Popup::CanClose() const
{
    return IsAlive() && !GetRuntime().IsDestroyPending(GetGameObject()) && m_state != State::Disappearing;
}

void Popup::Close()
{
    if (!CanClose())
    {
        return;
    }
    OnDisappearing();
    StartCoroutine(CoDisappear());
}

// Everything happens within the call: the host and the onClose actions have run by the time it
// returns.
void Popup::CloseImmediate()
{
    if (!CanClose())
    {
        return;
    }
    OnDisappearing();
    OnDisappeared();
}

} // namespace Vantu::UI
