#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/events/CallbackData.h"
#include "framework/events/GameEventListener.h"
#include "framework/events/IErrorHandler.h"

/// The configuration asset behind the error popups, the framework's error handler: it listens to
/// the disk-error and network-error channels and says whether an error is being shown, which the
/// boot loader reads to stop starting managers. The popups themselves are not built yet: an "open"
/// popup is its close actions, run by ClosePopup (what the popup's button will do).
class ErrorHandler : public Vantu::IErrorHandler
{
public:
    enum class Popup
    {
        NetworkError,
        DiskError,
    };

    /// Listeners on the disk-error and network-error channels, wired to this handler by content.
    std::vector<std::unique_ptr<Vantu::GameEventListener>> ErrorListeners;
    /// What closing the disk-error popup asks for: a relogin with this delay in seconds (the boot
    /// loader's, wired by content).
    std::function<void(int delay)> ReloginRequest;

    /// Makes every listener of ErrorListeners listen, with this handler as their parent.
    void Init() override;
    /// Handler of the network-error channel: sets ShowingError and shows the popup, or reuses the
    /// open one; closing it clears ShowingError (when it was newly shown) and then calls
    /// `data->onCompleted` when set. A null payload counts as one without a callback.
    void OnNetworkError(TamselMeta::CallbackData* data);
    /// Handler of the disk-error channel: sets ShowingError and shows the popup unless it is open;
    /// closing it clears ShowingError and requests a relogin with delay 0.
    void OnDiskError();

    /// Whether that popup is open.
    bool IsPopupOpen(Popup popup) const;
    /// Closes that popup: runs its close actions in the order they were added. No-op when closed.
    void ClosePopup(Popup popup);

private:
    using CloseActions = std::vector<std::function<void()>>;

    std::optional<CloseActions>& Slot(Popup popup);
    const std::optional<CloseActions>& Slot(Popup popup) const;
    /// Marks the error shown and opens the popup; answers false when it was open already.
    bool Show(Popup popup);

    std::optional<CloseActions> m_networkErrorPopup;
    std::optional<CloseActions> m_diskErrorPopup;
};
