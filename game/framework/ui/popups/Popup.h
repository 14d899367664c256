#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "framework/ui/views/UIView.h"

namespace Vantu::UI
{

class PopupHost;
class UIAnimSequencePlayer;

/// The base of every modal window: shown by the host, it appears (animated when it has an
/// animation player), takes its buttons' clicks once idle, and when closed disappears, is destroyed,
/// leaves the host's list and then runs its close actions in order.
class Popup : public UIView
{
public:
    enum class State
    {
        Appearing = 0,
        Idle = 1,
        Disappearing = 2,
    };

    /// Run in order after the popup is gone; an action appended while they run also runs.
    std::vector<std::function<void()>> onClose;

    // Configuration of the template.
    bool m_includeInScreenshots = true;
    bool m_showShade = true;
    bool m_blocking = true;
    std::string m_overrideAppearAnimName;
    std::string m_overrideDisappearAnimName;
    /// Seconds of real time after the appear animation starts before the buttons work.
    float m_enableButtonsDelay = 0.2f;

    bool IncludeInScreenshots() const { return m_includeInScreenshots; }
    bool ShowShade() const { return m_showShade; }
    bool Blocking() const { return m_blocking; }
    bool IsAppearing() const { return m_state == State::Appearing; }
    State GetState() const { return m_state; }
    std::string AppearAnimName() const;
    std::string DisappearAnimName() const;

    /// Collects buttons and the animation player, sets the content and starts appearing (the first
    /// step runs before this returns).
    virtual void Init(PopupHost& host, std::optional<Hashtable> content);
    virtual engine::Routine CoAppear();
    virtual void OnAppeared();
    /// The popup is going: its buttons stop and it no longer catches taps, which reach what is
    /// under it.
    virtual void OnDisappearing();
    /// Switches the buttons' components on or off (their look stays).
    virtual void SetButtonsInteractable(bool enabled);
    virtual engine::Routine CoDisappear();
    /// Destroys the object, tells the host, then runs onClose.
    virtual void OnDisappeared();
    /// The device's back key reached this popup (the top one): closes it.
    virtual void BackButtonPress() { Close(); }
    /// Animated close; ignored once disappearing or destroyed.
    virtual void Close();
    /// Close without animation or sound.
    virtual void CloseImmediate();
    virtual bool ShowPopupPreview(int /*state*/) { return false; }

    /// Shows a popup of type T with the content once this one is gone.
    template <typename T>
    void Queue(std::optional<Hashtable> content);

protected:
    UIAnimSequencePlayer* AnimPlayer() const { return m_animSequencePlayer.Get(); }

private:
    bool CanClose() const;
    void PostPopupSound(const char* eventName);

    engine::Ref<UIAnimSequencePlayer> m_animSequencePlayer;
    PopupHost* m_host = nullptr;
    State m_state = State::Appearing;
    std::vector<engine::Ref<engine::Button>> m_buttons;
};

} // namespace Vantu::UI

#include "framework/ui/popups/PopupHost.h"

template <typename T>
void Vantu::UI::Popup::Queue(std::optional<Hashtable> content)
{
    onClose.push_back([content = std::move(content)] { PopupHost::Show<T>(content); });
}
