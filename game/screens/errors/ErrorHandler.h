#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEventListener.h"
#include "framework/events/IErrorHandler.h"
#include "framework/ui/popups/Popup.h"

/// The configuration asset behind the error popups, the framework's error handler: it listens to
/// the disk-error and network-error channels and says whether an error is being shown, which the
/// boot loader reads to stop starting managers. An open popup is its list of close actions; with a
/// popup host in the game it is also shown as NetworkErrorPopup or DiskErrorPopup, whose closing
/// runs them (as ClosePopup does).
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
    /// Closes that popup: closes its view and runs its close actions in the order they were added.
    /// No-op when closed.
    void ClosePopup(Popup popup);

private:
    using CloseActions = std::vector<std::function<void()>>;

    std::optional<CloseActions>& Slot(Popup popup);
    const std::optional<CloseActions>& Slot(Popup popup) const;
    /// Marks the error shown and opens the popup; answers false when it was open already.
    bool Show(Popup popup);
    /// Shows the popup's view when the game has a popup host.
    void ShowView(Popup popup);
    engine::Ref<Vantu::UI::Popup>& View(Popup popup);

    std::optional<CloseActions> m_networkErrorPopup;
    std::optional<CloseActions> m_diskErrorPopup;
    engine::Ref<Vantu::UI::Popup> m_networkErrorView;
    engine::Ref<Vantu::UI::Popup> m_diskErrorView;
};
