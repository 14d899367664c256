/*
 * Forwards ad calls to a native service and brings its callbacks back to C++ handlers. Outgoing
 * calls fetch the native pointer through Self, pass plain C values, and mostly check for a pending
 * native error afterwards. Handlers cross the border as cookies: the native side keeps the number
 * and returns it with a callback, and a static function uses it to find the handler. Handlers set
 * by kind live in the base's slots, while renderers are pinned one by one and tracked here until
 * disposal or destruction.
 */
#include "cloud_sdk/commerce/Ads.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
void DeleteAds(void* cPtr)
{
    Native::Zelk_delete_Ads(cPtr);
}

// Lets the error check run inside the constructor's argument list: a failed native creation throws
// before any base or member is built around the pointer.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}

void RaisePending()
{
    RAVOVID::SWIGPendingException::RaisePending();
}
} // namespace

Ads::Ads(const IdentitySessionBase& identity) : Ads(Checked(Native::Zelk_new_Ads(identity.SharedPtr().CPtr())), true) {}

// The 5 equals the number of handler slots declared in the header, 0 to 4. A null pointer gets no
// callbacks connected, as there is no native object to connect.
Ads::Ads(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteAds, 5)
{
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

// Needed besides Dispose because a virtual call made from the base's destructor no longer reaches
// this class. After an earlier Dispose the list is already empty and nothing is released twice.
Ads::~Ads()
{
    // The base's finalisation frees the handlers; the renderers are this class's own.
    ReleaseRenderers();
}

void Ads::Dispose(bool disposing)
{
    // Makes a repeated call do nothing. The test has to come before the base's Dispose, which is
    // part of the work being guarded.
    if (IsDisposed())
    {
        return;
    }
    ServiceProxy::Dispose(disposing);
    ReleaseRenderers();
}

void Ads::ReleaseRenderers()
{
    std::lock_guard lock(Lock());
    for (Cookie handle : m_rendererHandles)
    {
        CookieTable::Instance().Release(handle);
    }
    // Emptying the list is what lets both Dispose and the destructor call this: each cookie is
    // released once.
    m_rendererHandles.clear();
}

void Ads::SwigDirectorConnect()
{
    // The callbacks are static because a C function pointer carries no object; the cookie takes
    // that role. Their order must match the native entry's parameters.
    Native::Zelk_Ads_director_connect(Self(), &SwigDirectorOnSizeChanged, &SwigDirectorOnActionInvoked,
                                      &SwigDirectorOnRenderer, &SwigDirectorOnStateChanged, &SwigDirectorOnNewContent,
                                      &SwigDirectorOnRewardResult);
}

void Ads::AddPlacement(const std::string& placement)
{
    // The native entries are C functions without overloading, so the suffixes 0, 1 and 2 pick the
    // variant that matches each C++ overload.
    Native::Zelk_Ads_AddPlacement_0(Self(), placement.c_str());
    RaisePending();
}

void Ads::AddPlacement(const std::string& placement, RendererHandler rendererHandler)
{
    // Fetched first so that a disposed object raises before a renderer is pinned, which would
    // otherwise leave a cookie behind.
    void* self = Self();
    // Stays 0 when no renderer was given, which tells the native side there is none to call.
    Cookie cookie = 0;
    if (rendererHandler)
    {
        cookie = CookieTable::Instance().Pin(std::make_shared<RendererHandler>(std::move(rendererHandler)));
        // Recorded before the native call, so the cookie is still released at disposal if that
        // call ends in an error. Adding the same placement again keeps the earlier renderer too.
        m_rendererHandles.push_back(cookie);
    }
    Native::Zelk_Ads_AddPlacement_1(self, placement.c_str(), cookie);
    RaisePending();
}

void Ads::AddPlacement(const std::string& placement, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height)
{
    Native::Zelk_Ads_AddPlacement_2(Self(), placement.c_str(), x, y, width, height);
    RaisePending();
}

void Ads::AddPlacementNormalized(const std::string& placement, float x, float y, float width, float height)
{
    Native::Zelk_Ads_AddPlacementNormalized(Self(), placement.c_str(), x, y, width, height);
    RaisePending();
}

void Ads::StartSession()
{
    Native::Zelk_Ads_StartSession(Self());
}

bool Ads::Show(const std::string& placement)
{
    // The result is held in a local because the error check must follow the native call and may
    // throw; the caller sees an answer only when there was no error.
    const bool shown = Native::Zelk_Ads_Show(Self(), placement.c_str()) != 0;
    RaisePending();
    return shown;
}

void Ads::Hide(const std::string& placement)
{
    Native::Zelk_Ads_Hide(Self(), placement.c_str());
    RaisePending();
}

Ads::State Ads::GetState(const std::string& placement)
{
    // The number is cast without a range check, so the values of State must stay equal to the
    // native ones.
    const auto state = static_cast<State>(Native::Zelk_Ads_GetState(Self(), placement.c_str()));
    RaisePending();
    return state;
}

void Ads::HandleClick(const std::string& placement)
{
    Native::Zelk_Ads_HandleClick(Self(), placement.c_str());
    RaisePending();
}

void Ads::TrackEvent(const std::string& placement, EventType type)
{
    // The enum's number is passed as it stands, so Click arrives as 1; renumbering EventType would
    // change what is reported.
    Native::Zelk_Ads_TrackEvent_0(Self(), placement.c_str(), static_cast<std::int32_t>(type));
    RaisePending();
}

void Ads::TrackEvent(const std::string& placement, EventType type, const std::string& id)
{
    Native::Zelk_Ads_TrackEvent_1(Self(), placement.c_str(), static_cast<std::int32_t>(type), id.c_str());
    RaisePending();
}

void Ads::RefreshNativePlacement(const std::string& placement)
{
    Native::Zelk_Ads_RefreshNativePlacement(Self(), placement.c_str());
    RaisePending();
}

void Ads::SetTargetingParams(const std::map<std::string, std::string>& params)
{
    void* self = Self();
    // A named local, since the native call receives a pointer to the dictionary's native part,
    // which has to live until that call returns.
    const StringDict dict = SwigTypeExtensions::ToSwigDict(params);
    Native::Zelk_Ads_SetTargetingParams_0(self, getCPtr(&dict));
    RaisePending();
}

void Ads::SetTargetingParams(const std::string& placement, const std::map<std::string, std::string>& params)
{
    // As in the other overload, a disposed object raises here, before the parameters are
    // converted.
    void* self = Self();
    const StringDict dict = SwigTypeExtensions::ToSwigDict(params);
    Native::Zelk_Ads_SetTargetingParams_1(self, placement.c_str(), getCPtr(&dict));
    RaisePending();
}

void Ads::SetTrackingParams(const std::string& placement, const std::map<std::string, std::string>& params)
{
    void* self = Self();
    const StringDict dict = SwigTypeExtensions::ToSwigDict(params);
    Native::Zelk_Ads_SetTrackingParams(self, placement.c_str(), getCPtr(&dict));
    RaisePending();
}

void Ads::SetStateChangedHandler(StateChangedHandler handler)
{
    // The base stores the handler in its slot and returns the cookie to pass on. Slot and handler
    // type belong together: the matching static callback asks for this same type when the cookie
    // comes back.
    Native::Zelk_Ads_SetStateChangedHandler(Self(), SetPersistentHandler(STATE_CHANGED_SLOT, std::move(handler)));
}

void Ads::SetRewardResultHandler(RewardResultHandler handler)
{
    Native::Zelk_Ads_SetRewardResultHandler(Self(), SetPersistentHandler(REWARD_RESULT_SLOT, std::move(handler)));
}

void Ads::SetNewContentHandler(NewContentHandler handler)
{
    Native::Zelk_Ads_SetNewContentHandler(Self(), SetPersistentHandler(NEW_CONTENT_SLOT, std::move(handler)));
}

void Ads::SetSizeChangedHandler(SizeChangedHandler handler)
{
    Native::Zelk_Ads_SetSizeChangedHandler(Self(), SetPersistentHandler(SIZE_CHANGED_SLOT, std::move(handler)));
}

void Ads::SetActionInvokedHandler(ActionInvokedHandler handler)
{
    Native::Zelk_Ads_SetActionInvokedHandler(Self(), SetPersistentHandler(ACTION_INVOKED_SLOT, std::move(handler)));
}

// Entered from native code. The text is copied into a std::string, so the handler does not depend
// on the native buffer.
void Ads::SwigDirectorOnSizeChanged(Cookie cookie, const char* placement, std::int32_t width, std::int32_t height)
{
    DispatchPersistent<SizeChangedHandler>(
        cookie, [&](const SizeChangedHandler& cb) { Invoke(cb, true, std::string(placement), width, height); });
}

std::int32_t Ads::SwigDirectorOnActionInvoked(Cookie cookie, const char* placement, const char* action)
{
    return DispatchPersistent<ActionInvokedHandler>(cookie, [&](const ActionInvokedHandler& cb) -> std::int32_t {
        // The native side expects an integer, so the handler's bool is turned into 1 or 0.
        return Invoke(cb, true, std::string(placement), std::string(action)) ? 1 : 0;
    });
}

std::int32_t Ads::SwigDirectorOnRenderer(Cookie cookie, const char* placement, const char* contentType, void* content)
{
    return DispatchPersistent<RendererHandler>(cookie, [&](const RendererHandler& cb) -> std::int32_t {
        // The false leaves ownership of the content with the native side; the wrapper serves only
        // to copy the bytes out. The copy lives until the handler returns, so a renderer that
        // needs the content later must keep its own.
        const std::vector<std::uint8_t> bytes = SwigTypeExtensions::ToList(ByteList(content, false));
        return Invoke(cb, true, std::string(placement), std::string(contentType), bytes) ? 1 : 0;
    });
}

void Ads::SwigDirectorOnStateChanged(Cookie cookie, const char* placement, std::int32_t state)
{
    DispatchPersistent<StateChangedHandler>(cookie, [&](const StateChangedHandler& cb) {
        // The reverse of the cast in GetState's callers' view: a native 3 reaches the handler as
        // Ready.
        Invoke(cb, true, std::string(placement), static_cast<State>(state));
    });
}

void Ads::SwigDirectorOnNewContent(Cookie cookie, const char* placement, std::int32_t count)
{
    DispatchPersistent<NewContentHandler>(
        cookie, [&](const NewContentHandler& cb) { Invoke(cb, true, std::string(placement), count); });
}

void Ads::SwigDirectorOnRewardResult(Cookie cookie, const char* placement, std::int32_t result, const char* text)
{
    DispatchPersistent<RewardResultHandler>(cookie, [&](const RewardResultHandler& cb) {
        // Converted by number, so a native 1 arrives as RewardCompleted; the order of RewardResult
        // in the header is therefore part of the native contract.
        Invoke(cb, true, std::string(placement), static_cast<RewardResult>(result), std::string(text));
    });
}

} // namespace Zelk
