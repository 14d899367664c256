/*
 * Drives a login of the backend session as one coroutine, DoLogin, and owns the SDK services built
 * on that session. Init replaces the services, then the stored player is restored or a new one
 * registered, consent is checked, the app config is loaded, and social login, ads and payments
 * follow. SDK callbacks write their results into small shared objects, which the coroutines poll
 * once a frame. `m_isLoginInProgress` keeps two logins from overlapping, and `m_isLoggedIn`
 * decides which later steps run. StartLogin comes first, since it looks up the payments component.
 */
#include "backend/VosselServices.h"

#include <exception>

#include <fmt/format.h>

#include "backend/Vossel.h"
#include "backend/VosselAds.h"
#include "backend/VosselPayments.h"
#include "backend/VosselRemoteAssets.h"
#include "cloud_sdk/core/AppConfiguration.h"
#include "cloud_sdk/core/IdentitySessionParameters.h"
#include "cloud_sdk/core/Player.h"
#include "cloud_sdk/core/Session.h"
#include "cloud_sdk/social/Analytics.h"
#include "cloud_sdk/social/Assets.h"
#include "cloud_sdk/social/ErasureDialog.h"
#include "cloud_sdk/social/TosDialog.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/io/ProtectedKeyStore.h"
#include "framework/boot/GameLoader.h"
#include "framework/events/GameEvent.h"
#include "framework/events/IErrorHandler.h"
#include "framework/kernel/Debug.h"
#include "framework/save/PlatformPreferences.h"
#include "framework/save/UserPrefs.h"

namespace
{
constexpr std::string_view KEY_VOSSEL_SESSION_COUNT = "VosselSessionCount";

/// Disposes an SDK service object and lets it go.
template <class T>
void DisposeAndReset(std::unique_ptr<T>& service)
{
    // A null service is skipped, so Cleanup can run before the first login and more than once.
    if (service)
    {
        service->Dispose();
        service.reset();
    }
}

} // namespace

const char* VosselServices::SessionErrorName(Zelk::Session::ErrorCode code)
{
    switch (code)
    {
    case Zelk::Session::ErrorCode::ErrorInvalidParameters: return "ErrorInvalidParameters";
    case Zelk::Session::ErrorCode::ErrorPlayerNotFound: return "ErrorPlayerNotFound";
    case Zelk::Session::ErrorCode::ErrorPlayerDeleted: return "ErrorPlayerDeleted";
    case Zelk::Session::ErrorCode::ErrorNotAvailable: return "ErrorNotAvailable";
    case Zelk::Session::ErrorCode::ErrorNetworkFailure: return "ErrorNetworkFailure";
    case Zelk::Session::ErrorCode::ErrorSessionAlreadyInitialized: return "ErrorSessionAlreadyInitialized";
    case Zelk::Session::ErrorCode::ErrorBanned: return "ErrorBanned";
    case Zelk::Session::ErrorCode::ErrorOtherReason: return "ErrorOtherReason";
    }
    // Reached by a value outside the listed codes, for example a number cast to the enum.
    return "Unknown";
}

namespace
{
/// A restore or a registration that failed with ErrorOtherReason: the cloud SDK could not keep the
/// login on this device (its state folder cannot be written). The disk-error popup says so; closing
/// it logs in again, and the save data is untouched.
void RaiseDiskErrorFor(engine::Runtime& runtime, Zelk::Session::ErrorCode code)
{
    if (code != Zelk::Session::ErrorCode::ErrorOtherReason)
    {
        return;
    }
    Vossel::DebugLog("The cloud SDK could not keep the login on this device: disk error", true);
    // The popup is optional: without the event asset the failure is only logged.
    if (auto* channel = runtime.GetAssets().Find<Vantu::GameEvent>(std::string(Vantu::ErrorChannels::DISK_ERROR_EVENT)))
    {
        channel->Raise(nullptr);
    }
}

/// What a session call's callbacks leave for the routine that waits on them.
struct SessionOutcome
{
    // Set by success and failure alike, as it is what ends the wait. `succeeded` then tells the
    // two apart.
    bool done = false;
    bool succeeded = false;
    Zelk::Session::ErrorCode code = Zelk::Session::ErrorCode::ErrorOtherReason;
};
} // namespace

VosselServices::VosselServices() = default;
VosselServices::~VosselServices() = default;

void VosselServices::StartClient()
{
    if (Vossel* client = GetComponentInParent<Vossel>())
    {
        client->StartVossel();
    }
    else
    {
        Vossel::DebugLog("No Vossel parent: the backend client stays stopped", true);
    }
}

void VosselServices::SetSessionParameters(const Zelk::IdentitySessionParameters& parameters)
{
    // Only stores a copy. The parameters take effect at the next Init, which builds the session
    // from them.
    m_zelkParams = std::make_unique<Zelk::IdentitySessionParameters>(parameters);
}

std::string VosselServices::GetAccountId() const
{
    Vantu::Debug::Assert(m_isLoggedIn, "Can't get account Id. Session is not logged in yet.");
    return m_session ? m_session->GetAccountId() : std::string();
}

std::string VosselServices::GetCustomerId() const
{
    // Unlike the account id, this may be asked for before the login is done and then gives an
    // empty string without an assertion.
    if (!m_session || !m_isLoggedIn)
    {
        return {};
    }
    const std::shared_ptr<Zelk::Player> player = m_session->GetCurrentPlayer();
    return player ? player->GetCustomerId() : std::string();
}

std::string VosselServices::GetAccessToken() const
{
    Vantu::Debug::Assert(m_isLoggedIn, "Can't get access token. Session is not logged in yet.");
    return m_session ? m_session->GetAccessToken().GetToken() : std::string();
}

std::string VosselServices::GetAppEnv() const
{
    return m_session ? m_session->GetEncodedAppEnv() : std::string();
}

Vantu::IRemoteAssets* VosselServices::RemoteAssets() const
{
    return m_remoteAssets.get();
}

PaymentStatus VosselServices::CurrentPaymentStatus() const
{
    return m_vosselPayments != nullptr ? m_vosselPayments->CurrentPaymentStatus() : PaymentStatus::None;
}

Vantu::IO::UserPrefs* VosselServices::Prefs() const
{
    return GetRuntime().GetAssets().Find<Vantu::IO::UserPrefs>("UserPrefs");
}

int VosselServices::SessionCount() const
{
    Vantu::IO::UserPrefs* prefs = Prefs();
    return prefs != nullptr ? prefs->GetInt(KEY_VOSSEL_SESSION_COUNT, 0) : 0;
}

void VosselServices::StartLogin()
{
    Vossel::DebugLog("StartLogin");
    if (!m_appConfigData)
    {
        m_appConfigData.emplace();
    }
    // Has to be set before the routine starts, because Init and Cleanup reach the payments through
    // this pointer.
    m_vosselPayments = GetComponent<VosselPayments>();
    StartCoroutine(DoLogin());
}

void VosselServices::RetryLogin(bool force)
{
    // Forcing drops the current login so that a new one can run. It does not override the check
    // below: while a login is running, a forced retry starts no second one.
    if (force)
    {
        m_isLoggedIn = false;
    }
    else if (m_isLoggedIn)
    {
        return;
    }
    if (m_isLoginInProgress)
    {
        return;
    }
    Vossel::DebugLog("RetryLogin");
    StartCoroutine(DoLogin());
}

void VosselServices::Init()
{
    // The old session is disposed before a new one is created.
    Cleanup();
    // Made outside the try block, so it exists even when the SDK refuses the session.
    m_vosselAds = std::make_unique<VosselAds>();
    if (!m_zelkParams)
    {
        m_zelkParams = std::make_unique<Zelk::IdentitySessionParameters>();
    }
    try
    {
        // The session comes first because the services below are built on it. If one constructor
        // throws, the members after it stay null; a null session makes the restore, registration
        // and consent steps pass without doing anything.
        m_session = std::make_unique<Zelk::Session>(*m_zelkParams);
        m_assets = std::make_unique<Zelk::Assets>(*m_session);
        m_remoteAssets = std::make_unique<VosselRemoteAssets>(*m_assets);
        m_analytics = std::make_unique<Zelk::Analytics>(*m_session);
        m_appConfig = std::make_unique<Zelk::AppConfiguration>(*m_session);
        if (m_vosselPayments != nullptr)
        {
            m_vosselPayments->Init(*m_session);
        }
    }
    catch (const std::exception& error)
    {
        Vossel::DebugLog(fmt::format("The cloud SDK refused the session: {}", error.what()), true);
    }
}

// Takes things down in the reverse order of use: the payments and the asset view first, since the
// view holds a reference to `m_assets`, then the services, and the session they were built on
// last.
void VosselServices::Cleanup()
{
    if (m_vosselPayments != nullptr)
    {
        m_vosselPayments->CleanUp();
    }
    m_remoteAssets.reset();
    DisposeAndReset(m_assets);
    DisposeAndReset(m_analytics);
    DisposeAndReset(m_appConfig);
    // The dialogs of a login live until the next one.
    DisposeAndReset(m_erasureDialog);
    DisposeAndReset(m_tosDialog);
    DisposeAndReset(m_session);
    if (m_vosselAds)
    {
        m_vosselAds->Clear();
    }
    // `m_playerDeleted` is deliberately absent from this reset: the next login reads it to choose
    // registration over another restore.
    m_isLoggedIn = false;
    m_isFBConnected = false;
    m_userLoginStatus = UserLoginStatuses::Unknown;
    ResetAppConfigData();
}

void VosselServices::OnDestroy()
{
    Cleanup();
    MonoBehaviour::OnDestroy();
}

void VosselServices::OnApplicationPause(bool paused)
{
    // On return to the foreground, payments that did not start during the login get another try.
    // If a start is still running, the new routine merely waits for it.
    if (!paused && m_isLoggedIn && m_vosselPayments != nullptr &&
        m_vosselPayments->CurrentPaymentStatus() != PaymentStatus::Initialized)
    {
        m_vosselPayments->StartCoroutine(m_vosselPayments->CoInitializePayments({}));
    }
}

void VosselServices::ReloadGame()
{
    m_isLoggedIn = false;
    // Cleared here because callers inside DoLogin return right afterwards; left set, it would make
    // DoLogin turn away the next login.
    m_isLoginInProgress = false;
    if (Vantu::GameLoader* loader = Vantu::GameLoader::LoaderInstance())
    {
        loader->ReLogin(0);
    }
    else
    {
        Vossel::DebugLog("No game loader to reload the game", true);
    }
}

// Wipes the player's save, the platform preferences and the key store. The last two are saved at
// once, so the deletion does not depend on a later save.
void VosselServices::DeleteCurrentUser()
{
    if (Vantu::IO::UserPrefs* prefs = Prefs())
    {
        prefs->DeleteCurrentUser();
    }
    engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(GetRuntime()).Store();
    preferences.DeleteAll();
    preferences.Save();
    // The stored social token goes with the player's preferences.
    KeyStore().DeleteAll();
    KeyStore().Save();
}

// The whole login, step by step. It ends early, without `onLogin`, when another login runs or the
// game is reloaded. A login that merely fails goes on to the end, so `onLogin` listeners must
// check whether the player is logged in.
engine::Routine VosselServices::DoLogin()
{
    Vossel::DebugLog("Starting Vossel DoLogin");
    if (m_isLoginInProgress)
    {
        Vossel::DebugLog("Trying to DoLogin multiple times! Abort!");
        co_return;
    }
    const engine::Ref<VosselServices> self(this);
    // Set directly after the check with no wait between them, so two routines cannot both get past
    // it.
    m_isLoginInProgress = true;
    Init();

    // Asked before anything is restored or registered. The value is used again further down, where
    // a deleted player matters only if this pass began with a stored login.
    const bool restorable = Zelk::Session::HasRestorableSession();
    bool takesOverSave = false;
    // A deleted flag left by an earlier pass leads to registration even if a stored session is
    // still reported, so the deleted player is not restored again.
    if (restorable && !m_playerDeleted)
    {
        co_await RestoreSession();
        if (m_restoreLost)
        {
            // No later start could restore that login: a new player takes over the save, whose
            // unsynced operations then reach the game server under the new account.
            Vossel::DebugLog("The stored login names no player the backend has: registering a new player, "
                             "who takes over the save data",
                             true);
            co_await RegisterPlayer();
            // The save changes hands only if the registration worked. The flag later keeps the
            // changed account id from being taken for a switch of accounts.
            takesOverSave = m_isLoggedIn;
        }
    }
    else
    {
        m_playerDeleted = false;
        co_await RegisterPlayer();
        if (m_isLoggedIn)
        {
            // A new player has no social account linked yet.
            ResetLastFBSessionData();
        }
    }

    Vantu::IO::UserPrefs* prefs = Prefs();
    // The steps below need the user id from the save. The wait counts unscaled time, so a stopped
    // game clock does not stretch it, and it is skipped when there are no preferences.
    double waited = 0.0;
    while (prefs != nullptr && !prefs->IsInit())
    {
        co_await engine::NextFrame{};
        waited += GetRuntime().GetTime().UnscaledDeltaTime();
        if (waited > SAVE_DATA_WAIT_SECONDS)
        {
            ReloadGame();
            co_return;
        }
    }

    // First pass: the restore reports ErrorPlayerDeleted, so the local data is wiped and the game
    // reloaded. A following pass with the flag still set clears it and registers a new player.
    if (restorable && m_playerDeleted && !m_isLoggedIn)
    {
        Vossel::DebugLog("Deleting current player. Player has been deleted from Vossel.");
        DeleteCurrentUser();
        ReloadGame();
        co_return;
    }

    Vossel::DebugLog("CheckGDPR Start");
    co_await CheckGDPR();
    Vossel::DebugLog("CheckGDPR End");

    if (m_isLoggedIn)
    {
        // Read before `onLoggedIn` goes out, so the comparison uses the save's user as it was
        // before any listener reacts.
        const std::string previous = prefs != nullptr ? prefs->CurrentUserId() : std::string();
        // Only a save that belongs to a different account counts as a switch: previous user A and
        // account B reload the game. An empty id or a local user has no earlier account, and a
        // takeover keeps its save on purpose.
        const bool switched = !takesOverSave && !previous.empty() &&
                              !previous.starts_with(Vantu::IO::UserPrefs::LOCAL_USER_PREFIX) &&
                              previous != GetAccountId();
        onLoggedIn.Invoke(
            Vantu::LoginNotice{GetAccountId(), GetCustomerId(), takesOverSave ? previous : std::string()});
        if (switched)
        {
            // The managers still hold the previous account's state: they load the new account's.
            Vossel::DebugLog("Logged in to another account than the save's last user: reloading the game", true);
            ReloadGame();
            co_return;
        }
    }
    co_await LoadAppConfigData();
    // Without an app config the login does not count. Social login, ads and payments are skipped,
    // `onLogin` still runs, and an unforced RetryLogin can start over.
    if (m_appConfigStatus == AppConfigStatus::None)
    {
        m_isLoggedIn = false;
    }

    if (m_isLoggedIn)
    {
        SetVosselState(VosselState::LoginFB, VosselErrorStatus::Running, 0);
        co_await LoginFB(false);
        // A failed social login is only recorded as a state; ads and payments start regardless.
        SetVosselState(VosselState::LoginFB, m_isFBUserLoggedIn ? VosselErrorStatus::Success : VosselErrorStatus::Error,
                       0);
        if (m_isFBUserLoggedIn)
        {
            SetVosselState(VosselState::ConnectFB, VosselErrorStatus::Running, 0);
            co_await CheckFacebookConnect();
            SetVosselState(VosselState::ConnectFB, VosselErrorStatus::Success, 0);
            // If linking leads to a reload, the routine stops here, before ads and payments are
            // started for this session.
            if (ReloadAfterLink())
            {
                co_return;
            }
        }

        Vossel::DebugLog(fmt::format(
            "Session logged in. AccountId: {}\nIsFBConnected: {} fbUserId: {}\nSession hash: {}",
            m_session->GetAccountId(), m_isFBConnected ? "True" : "False", m_fbUserId, m_session->GetSessionId()));
        SetVosselState(VosselState::Ads, VosselErrorStatus::Running, 0);
        m_vosselAds->InitializeAds(*m_session);
        SetVosselState(VosselState::Payments, VosselErrorStatus::Running, 0);
        if (m_vosselPayments != nullptr)
        {
            // Runs on the payments component and is not awaited, so a slow store does not delay
            // the end of the login. The Payments state may therefore still be Running when
            // `onLogin` fires.
            m_vosselPayments->StartCoroutine(m_vosselPayments->CoInitializePayments([self] {
                if (self)
                {
                    self->SetVosselState(VosselState::Payments,
                                         self->CurrentPaymentStatus() == PaymentStatus::Initialized
                                             ? VosselErrorStatus::Success
                                             : VosselErrorStatus::Error,
                                         0);
                }
            }));
        }
    }

    // Cleared before the event, so a listener that calls RetryLogin is not turned away.
    m_isLoginInProgress = false;
    onLogin.Invoke();
    Vossel::DebugLog(fmt::format("Login Finished, logged in: {}", m_isLoggedIn ? "True" : "False"));
}

// Restores the stored player and leaves the result in members: `m_isLoggedIn` on success,
// `m_playerDeleted` or `m_restoreLost` for the two failures that DoLogin answers with a new
// player. After other errors the player simply stays logged out. Without a session nothing is
// called and the outcome counts as failed.
engine::Routine VosselServices::RestoreSession()
{
    Vossel::DebugLog("Restoring player START");
    SetVosselState(VosselState::Restore, VosselErrorStatus::Running, 0);
    m_restoreLost = false;
    // Shared between the routine and the callbacks, so a callback that fires after the routine has
    // gone still writes to valid memory.
    auto outcome = std::make_shared<SessionOutcome>();
    const engine::Ref<VosselServices> self(this);
    if (m_session)
    {
        m_session->Restore(
            [self, outcome] {
                outcome->done = outcome->succeeded = true;
                if (self)
                {
                    self->SetVosselState(VosselState::Restore, VosselErrorStatus::Success, 0);
                }
            },
            [self, outcome](Zelk::Session::ErrorCode code) {
                // Set before the check of `self`, so the waiting loop ends in any case.
                outcome->done = true;
                if (!self)
                {
                    return;
                }
                if (code == Zelk::Session::ErrorCode::ErrorPlayerDeleted)
                {
                    self->m_playerDeleted = true;
                }
                // Not found means the backend does not know this player, and DoLogin lets a new
                // player keep the save. Deleted is kept apart because there the save is wiped.
                self->m_restoreLost = code == Zelk::Session::ErrorCode::ErrorPlayerNotFound;
                self->SetVosselState(VosselState::Restore, VosselErrorStatus::Error, static_cast<std::int32_t>(code));
                Vantu::Debug::LogWarning(std::string("Restore error: ") + SessionErrorName(code));
                RaiseDiskErrorFor(self->GetRuntime(), code);
            });
        while (!outcome->done)
        {
            co_await engine::NextFrame{};
        }
    }
    Vantu::Debug::Log("Restoring player DONE");
    if (outcome->succeeded)
    {
        m_isLoggedIn = true;
        m_userLoginStatus = UserLoginStatuses::SameUser;
        Vantu::Debug::Log("Session restored! " + m_session->GetAccountId());
    }
}

engine::Routine VosselServices::RegisterPlayer()
{
    Vantu::Debug::Log("Register New Player");
    SetVosselState(VosselState::Register, VosselErrorStatus::Running, 0);
    auto outcome = std::make_shared<SessionOutcome>();
    const engine::Ref<VosselServices> self(this);
    if (!m_session)
    {
        co_return;
    }
    m_session->RegisterPlayer(
        [self, outcome] {
            outcome->done = outcome->succeeded = true;
            if (self)
            {
                self->SetVosselState(VosselState::Register, VosselErrorStatus::Success, 0);
            }
        },
        [self, outcome](Zelk::Session::ErrorCode code) {
            outcome->done = true;
            Vantu::Debug::LogWarning(std::string("RegisterPlayer error: ") + SessionErrorName(code));
            if (self)
            {
                self->SetVosselState(VosselState::Register, VosselErrorStatus::Error, static_cast<std::int32_t>(code));
                RaiseDiskErrorFor(self->GetRuntime(), code);
            }
        });
    while (!outcome->done)
    {
        co_await engine::NextFrame{};
    }
    if (outcome->succeeded)
    {
        m_isLoggedIn = true;
        // NewUser makes CheckGDPR leave out the erasure dialog, which only concerns players who
        // existed before.
        m_userLoginStatus = UserLoginStatuses::NewUser;
    }
}

// Shows the erasure dialog to players who are not new, then the terms dialog to everyone, one
// after the other. It does not look at `m_isLoggedIn`, so the dialogs also come up after a failed
// login as long as there is a session.
engine::Routine VosselServices::CheckGDPR()
{
    if (!m_session)
    {
        co_return;
    }
    // Shared with the dialog callbacks, which clear it to let the routine go on. Every path
    // through them has to clear it, as the loops below have no time limit.
    auto waiting = std::make_shared<bool>(true);
    if (m_userLoginStatus != UserLoginStatuses::NewUser)
    {
        Vossel::DebugLog("GDPR Erasure dialog");
        m_erasureDialog = std::make_unique<Zelk::ErasureDialog>(*m_session);
        const engine::Ref<VosselServices> self(this);
        m_erasureDialog->Initialize(
            [self, waiting] {
                Vossel::DebugLog("GDPR Erasure dialog success");
                // The dialog may have been disposed by a Cleanup before its answer came, so the
                // member is checked again before it is shown.
                if (self && self->m_erasureDialog)
                {
                    self->m_erasureDialog->Show([waiting] { *waiting = false; });
                }
                else
                {
                    *waiting = false;
                }
            },
            [waiting](Zelk::ErasureDialog::ErrorCode, const std::string&) {
                Vossel::DebugLog("GDPR Erasure dialog failed");
                *waiting = false;
            });
        Vossel::DebugLog("GDPR Erasure dialog wait until initialized");
        while (*waiting)
        {
            co_await engine::NextFrame{};
        }
    }
    else
    {
        Vossel::DebugLog("CheckGDPR not checking erasure for new user");
    }

    *waiting = true;
    // The same flag serves the second wait, which is why it is raised again first.
    Vossel::DebugLog("GDPR ToS dialog");
    m_tosDialog = std::make_unique<Zelk::TosDialog>(*m_session);
    const engine::Ref<VosselServices> self(this);
    m_tosDialog->Initialize(
        [self, waiting](Zelk::TosDialog::TosState state) {
            if (state == Zelk::TosDialog::TosState::TosStateAccepted || !self)
            {
                *waiting = false;
                return;
            }
            // The terms are not accepted yet: the flag is handed on, and OpenTOSDialog clears it
            // once they are.
            self->OpenTOSDialog(waiting);
        },
        [waiting](Zelk::TosDialog::ErrorCode, const std::string&) { *waiting = false; });
    Vossel::DebugLog("GDPR ToS waiting for consent");
    while (*waiting)
    {
        co_await engine::NextFrame{};
    }
}

// Shows the terms and opens them again after each answer other than accepted, so the login stays
// on hold until the player agrees. A missing dialog or component releases the wait instead, as no
// answer could come any more.
void VosselServices::OpenTOSDialog(const std::shared_ptr<bool>& waiting)
{
    if (!m_tosDialog)
    {
        *waiting = false;
        return;
    }
    const engine::Ref<VosselServices> self(this);
    m_tosDialog->Show([self, waiting](Zelk::TosDialog::TosState state) {
        if (state == Zelk::TosDialog::TosState::TosStateAccepted || !self)
        {
            *waiting = false;
            return;
        }
        self->OpenTOSDialog(waiting);
    });
}
