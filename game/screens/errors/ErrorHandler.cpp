/*
 * Turns error events into open popups and runs the follow-up work when they close. Each kind has a
 * slot, whose presence means "open" and whose content is the close actions, and a view that may be
 * missing. Show fills the slot and tries to create the view, and the event handlers then append
 * their actions. Closing works from either side, through ClosePopup or through the view's onClose,
 * and both end in ClosePopup.
 */
#include "screens/errors/ErrorHandler.h"

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/errors/DiskErrorPopup.h"
#include "screens/errors/NetworkErrorPopup.h"

void ErrorHandler::Init()
{
    for (const auto& listener : ErrorListeners)
    {
        listener->StartListening(*this);
    }
}

void ErrorHandler::OnNetworkError(TamselMeta::CallbackData* data)
{
    Vantu::Debug::Log("[ErrorHandler] Network error");
    const bool shown = Show(Popup::NetworkError);
    // Show leaves the slot filled whether or not the popup was open before, so this dereference
    // always has a value.
    CloseActions& actions = *Slot(Popup::NetworkError);
    if (shown)
    {
        // Added only by the first error and ahead of its callback, so ShowingError is already
        // false when callbacks run. Two errors with callbacks A and B before a close give: clear
        // the flag, A, B.
        actions.push_back([this] { ShowingError = false; });
    }
    if (data != nullptr && data->onCompleted)
    {
        actions.push_back(data->onCompleted);
    }
}

void ErrorHandler::OnDiskError()
{
    Vantu::Debug::Log("[ErrorHandler] Disk error");
    // A repeated disk error adds nothing, so one close requests one relogin.
    if (!Show(Popup::DiskError))
    {
        return;
    }
    Slot(Popup::DiskError)->push_back([this] {
        ShowingError = false;
        if (ReloginRequest)
        {
            ReloginRequest(0);
        }
    });
}

bool ErrorHandler::IsPopupOpen(Popup popup) const
{
    return Slot(popup).has_value();
}

void ErrorHandler::ClosePopup(Popup popup)
{
    std::optional<CloseActions>& slot = Slot(popup);
    if (!slot)
    {
        return;
    }
    // Taken out first: an action may show the popup again.
    const CloseActions actions = std::move(*slot);
    // Emptied before the view closes, because the view's onClose calls ClosePopup again; that
    // nested call finds no slot and returns, so the actions run once.
    slot.reset();
    if (Vantu::UI::Popup* view = View(popup).Get();
        view != nullptr && view->GetState() != Vantu::UI::Popup::State::Disappearing)
    {
        view->Close();
    }
    // Cleared before the actions run; doing it later would drop the view of a popup that an action
    // has just shown.
    View(popup) = nullptr;
    for (const auto& action : actions)
    {
        action();
    }
}

std::optional<ErrorHandler::CloseActions>& ErrorHandler::Slot(Popup popup)
{
    return popup == Popup::NetworkError ? m_networkErrorPopup : m_diskErrorPopup;
}

const std::optional<ErrorHandler::CloseActions>& ErrorHandler::Slot(Popup popup) const
{
    return popup == Popup::NetworkError ? m_networkErrorPopup : m_diskErrorPopup;
}

bool ErrorHandler::Show(Popup popup)
{
    ShowingError = true;
    std::optional<CloseActions>& slot = Slot(popup);
    if (slot)
    {
        return false;
    }
    // An empty list still counts as open, so the slot is filled before the view exists.
    slot.emplace();
    ShowView(popup);
    return true;
}

void ErrorHandler::ShowView(Popup popup)
{
    using Vantu::UI::PopupHost;
    // With neither a host nor a template to make one from, the popup exists only as its slot and
    // has to be closed through ClosePopup.
    if (!PopupHost::HasInstance() && GetRuntime().GetTemplates().Find("PopupHost") == nullptr)
    {
        return;
    }
    Vantu::UI::Popup* view = popup == Popup::NetworkError
                                 ? static_cast<Vantu::UI::Popup*>(PopupHost::Show<NetworkErrorPopup>())
                                 : PopupHost::Show<DiskErrorPopup>();
    if (view == nullptr)
    {
        return;
    }
    View(popup) = *view;
    // Captures the kind rather than the view, so closing by button or back key runs the same
    // actions as a direct ClosePopup.
    view->onClose.push_back([this, popup] { ClosePopup(popup); });
}

engine::Ref<Vantu::UI::Popup>& ErrorHandler::View(Popup popup)
{
    return popup == Popup::NetworkError ? m_networkErrorView : m_diskErrorView;
}
