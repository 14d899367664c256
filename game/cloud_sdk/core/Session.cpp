/*
 * Runs the login and account operations of one native session and brings their results back to the
 * app's handlers. An operation with handlers registers them through BeginCall and hands the
 * resulting cookie to native code; a static trampoline later receives that cookie and dispatches
 * to the handler of its kind. The trampolines are connected during construction when there is a
 * native pointer, and DisposeSession takes everything down in a fixed order. The getters here that
 * read the session go through Native(), which makes the disposed check first.
 */
#include "cloud_sdk/core/Session.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/OtherPlayerDict.h"
#include "cloud_sdk/core/Player.h"
#include "cloud_sdk/core/SwigTools.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
// Index into the persistent handler slots; it must stay below the count of 1 that the constructor
// passes to ServiceProxy.
constexpr std::size_t ATTACH_HANDLER = 0;
} // namespace

Session::Session(const IdentitySessionParameters& parameters)
    : Session(SwigTools::MakeSessionSharedPtr(Native::Zelk_new_Session(Proxy::getCPtr(&parameters))))
{
    // The delegated constructor has already completed here, so an error raised now runs ~Session
    // and the shared pointers are released.
    RAVOVID::SWIGPendingException::RaisePending();
}

// Both bases read sharedPtr before the member takes it over, which works because bases are
// initialised before members. The proxy gets no ownership and no deleter, as the native session
// belongs to the shared pointers.
Session::Session(std::unique_ptr<SessionSharedPtr> sharedPtr)
    : IdentitySessionBase(SwigTools::DowncastSessionSharedPtr(sharedPtr.get())),
      ServiceProxy(SwigTools::GetSessionPtr(sharedPtr.get()), false, nullptr, 1),
      m_sessionSharedPtr(std::move(sharedPtr))
{
    // With a null pointer there is nothing to connect, and construction still completes, so the
    // delegating constructor reaches its pending-error check.
    if (SessionCPtr() != nullptr)
    {
        SwigDirectorConnect();
    }
}

Session::~Session()
{
    try
    {
        // Runs while both bases are still intact; the later ~ServiceProxy then finds the disposed
        // flag set and returns early from its own Dispose.
        DisposeSession(false);
    }
    catch (const std::exception& error)
    {
        engine::Log::Exception(std::string("[Zelk.Session] Error while finalising: ") + error.what());
    }
}

void Session::Dispose()
{
    DisposeSession(true);
}

void Session::DisposeSession(bool disposing)
{
    if (IsDisposed())
    {
        return;
    }
    if (disposing && SessionCPtr() != nullptr)
    {
        // Clears the five trampolines set by SwigDirectorConnect. This has to come before the
        // shared pointers are let go, since freeing the last one would leave SessionCPtr()
        // pointing at a dead session.
        Native::Zelk_Session_director_connect(SessionCPtr(), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    if (m_sessionSharedPtr)
    {
        m_sessionSharedPtr->Dispose();
        m_sessionSharedPtr.reset();
    }
    // Forgets the address (the session never deletes it: the shared pointers own it), releases the
    // call records and the attach handler, then lets the identity base go.
    ServiceProxy::Dispose(disposing);
    IdentitySessionBase::Dispose();
}

const SessionSharedPtr& Session::SharedPtr() const
{
    // Called only for its disposed check: disposal resets the holder, and the dereference below
    // would otherwise hit a null pointer.
    Native();
    return *m_sessionSharedPtr;
}

void Session::RegisterPlayer(NewSessionSuccessCallback onSuccess, FailureCallback onFailure)
{
    // One record holds both handlers, so the same cookie serves as the success and the failure
    // argument. Once the success callback has released the record, a failure arriving with that
    // cookie finds nothing and only logs a warning.
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    Native::Zelk_Session_RegisterPlayer(Native(), cookie, cookie);
}

void Session::Login(const NetworkCredentials& credentials, NewSessionSuccessCallback onSuccess,
                    FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    Native::Zelk_Session_Login(Native(), Proxy::getCPtr(&credentials), cookie, cookie);
    // Native code leaves its error pending instead of throwing, so the check must directly follow
    // the call.
    RAVOVID::SWIGPendingException::RaisePending();
}

void Session::Restore(NewSessionSuccessCallback onSuccess, FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    Native::Zelk_Session_Restore_0(Native(), cookie, cookie);
}

void Session::Restore(const std::string& refreshToken, NewSessionSuccessCallback onSuccess, FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    // Only a character pointer is passed, without a length, so a token containing a zero character
    // would end there.
    Native::Zelk_Session_Restore_1(Native(), refreshToken.c_str(), cookie, cookie);
    RAVOVID::SWIGPendingException::RaisePending();
}

void Session::Attach(AttachedTokenUpdateRequestedCallback onAttachedTokenUpdateRequested, FailureCallback onFailure)
{
    // Checks for disposal before BeginCall, which registers its record before making its own
    // check; a disposed session thus raises without adding one.
    Native();
    const Cookie cookie = BeginCall(std::move(onFailure));
    AttachedTokenUpdateRequestedCallback wrapper;
    if (onAttachedTokenUpdateRequested)
    {
        // Once the session is disposed the app is no longer asked; the native side gets "".
        wrapper = [this, request = std::move(onAttachedTokenUpdateRequested)]() -> std::string {
            return IsDisposed() ? std::string() : request();
        };
    }
    // An empty wrapper yields cookie 0 and still drops the handler of an earlier Attach. An absent
    // onFailure raises in BeginCall above, before this point, and so leaves the earlier handler in
    // place.
    const Cookie handler = SetPersistentHandler(ATTACH_HANDLER, std::move(wrapper));
    Native::Zelk_Session_Attach(Native(), handler, cookie);
}

bool Session::HasRestorableSession()
{
    return Native::Zelk_Session_HasRestorableSession() != 0;
}

std::shared_ptr<Player> Session::GetCurrentPlayer()
{
    return std::make_shared<Player>(*this, Native::Zelk_Session_GetCurrentPlayer(Native()), false);
}

void Session::FindPlayers(IdType type, const std::vector<std::string>& ids, FindPlayersSuccessCallback onSuccess,
                          FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    // The native list is a local that must stay alive through the call below, which receives only
    // its address.
    const StringList native = SwigTypeExtensions::ToSwigList(ids);
    Native::Zelk_Session_FindPlayers(Native(), static_cast<std::int32_t>(type), Proxy::getCPtr(&native), cookie,
                                     cookie);
    RAVOVID::SWIGPendingException::RaisePending();
}

std::string Session::GetRefreshToken() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Session_GetRefreshToken(Native()));
}

AccessToken Session::GetAccessToken() const
{
    // true makes the returned proxy the owner of the native token, unlike the borrowed one in the
    // update callback.
    return AccessToken(Native::Zelk_Session_GetAccessToken(Native()), true);
}

void Session::UpdateAccessToken(UpdateAccessTokenCallback onSuccess, FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    Native::Zelk_Session_UpdateAccessToken_0(Native(), cookie, cookie);
}

void Session::UpdateAccessToken()
{
    // No cookie is passed, so no call record is made and no handler learns the outcome of this
    // renewal.
    Native::Zelk_Session_UpdateAccessToken_1(Native());
}

std::string Session::GetEncodedAppEnv() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Session_GetEncodedAppEnv(Native()));
}

std::string Session::GetEnvironment(const IdentitySessionParameters& parameters)
{
    std::string environment =
        RAVOVID::SWIGStringHelper::Take(Native::Zelk_Session_GetEnvironment(Proxy::getCPtr(&parameters)));
    // If an error is pending, the text already taken is dropped and the caller gets the exception
    // instead.
    RAVOVID::SWIGPendingException::RaisePending();
    return environment;
}

std::uint64_t Session::GetSessionId() const
{
    return Native::Zelk_Session_GetSessionId(Native());
}

std::string Session::GetAccountId() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Session_GetAccountId(Native()));
}

std::string Session::GetSharedAccountId() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Session_GetSharedAccountId(Native()));
}

std::string Session::GetAccessTokenString() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Session_GetAccessTokenString(Native()));
}

IdentitySessionParameters Session::GetParams() const
{
    // The parameter block stays the session's property, so it is wrapped as borrowed and only the
    // copy leaves this method.
    const IdentitySessionParameters borrowed(Native::Zelk_Session_GetParams(Native()), false);
    return IdentitySessionParameters(borrowed);
}

void Session::SwigDirectorConnect()
{
    // The trampolines are matched by position, so their order must follow the native entry's
    // parameters.
    Native::Zelk_Session_director_connect(
        Native(), &SwigDirectorOnFailureCallback, &SwigDirectorOnFindPlayersSuccessCallback,
        &SwigDirectorOnNewSessionSuccessCallback, &SwigDirectorOnUpdateAccessTokenCallback,
        &SwigDirectorOnAttachedTokenUpdateRequestedCallback);
}

void Session::SwigDirectorOnFailureCallback(Cookie cookie, std::int32_t errorCode)
{
    // If the handler raises, the error is logged and the record stays registered. Code 4 arrives
    // as ErrorNetworkFailure; a code outside 0 to 7 is passed on unchanged as an unnamed value.
    DispatchOneShot<FailureCallback>(cookie, ReleaseRule::OnlyOnSuccess, [&](const FailureCallback& cb) {
        Invoke(cb, false, static_cast<ErrorCode>(errorCode));
    });
}

void Session::SwigDirectorOnFindPlayersSuccessCallback(Cookie cookie, void* players)
{
    DispatchOneShot<FindPlayersSuccessCallback>(
        cookie, ReleaseRule::OnlyOnSuccess, [&](const FindPlayersSuccessCallback& cb) {
            // The native dictionary is only borrowed, so its players are copied into a map before
            // the handler sees them.
            Invoke(cb, true, SwigTypeExtensions::ToDictionary(OtherPlayerDict(players, false)));
        });
}

void Session::SwigDirectorOnNewSessionSuccessCallback(Cookie cookie)
{
    // Unlike the other one-shot kinds here, this one releases its record even when the handler
    // raises.
    DispatchOneShot<NewSessionSuccessCallback>(cookie, ReleaseRule::Always,
                                               [&](const NewSessionSuccessCallback& cb) { Invoke(cb, false); });
}

void Session::SwigDirectorOnUpdateAccessTokenCallback(Cookie cookie, void* accessToken)
{
    DispatchOneShot<UpdateAccessTokenCallback>(cookie, ReleaseRule::OnlyOnSuccess,
                                               [&](const UpdateAccessTokenCallback& cb) {
                                                   const AccessToken borrowed(accessToken, false);
                                                   // The handler receives its own copy, which it may
                                                   // keep after the callback returns.
                                                   Invoke(cb, true, AccessToken(borrowed));
                                               });
}

char* Session::SwigDirectorOnAttachedTokenUpdateRequestedCallback(Cookie cookie)
{
    char* text = DispatchPersistent<AttachedTokenUpdateRequestedCallback>(
        cookie, [&](const AttachedTokenUpdateRequestedCallback& cb) -> char* {
            // The string returned by the handler is a temporary that lives until this full
            // expression ends, long enough for CreateString to read it. A stale cookie or a raised
            // error gives a null result instead.
            return RAVOVID::SWIGStringHelper::CreateString(Invoke(cb, false).c_str());
        });
    // The native side always gets a text it can free, "" when no handler answered.
    return text != nullptr ? text : RAVOVID::SWIGStringHelper::CreateString("");
}

} // namespace Zelk
