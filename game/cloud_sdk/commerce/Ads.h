#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

/// The native ads service: named placements, an ads session, show and hide, placement events, and
/// persistent handlers for state changes, reward results and new content. It has no one-shot calls;
/// renderers given with placements stay alive until Dispose.
class Ads : public ServiceProxy<Ads>
{
public:
    static constexpr const char* CLASS_NAME = "Ads";

    enum class State : std::int32_t
    {
        Hidden = 0,
        Shown = 1,
        Expanded = 2,
        Ready = 3,
        Failed = 4,
    };
    enum class EventType : std::int32_t
    {
        Impression = 0,
        Click = 1,
        Available = 2,
        Unavailable = 3,
    };
    /// The outcome of a rewarded placement; the names reach the video-ad analytics as they stand.
    enum class RewardResult : std::int32_t
    {
        RewardCanceled = 0,
        RewardCompleted = 1,
        RewardConfirmed = 2,
        RewardFailed = 3,
    };

    struct StateChangedHandler : CallbackKind<StateChangedHandler, void(const std::string& placement, State state)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Ads+StateChangedHandler";
    };
    struct RewardResultHandler : CallbackKind<RewardResultHandler, void(const std::string& placement,
                                                                        RewardResult result, const std::string& text)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Ads+RewardResultHandler";
    };
    struct NewContentHandler
        : CallbackKind<NewContentHandler, void(const std::string& placement, std::int32_t numberOfNewItems)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Ads+NewContentHandler";
    };
    struct SizeChangedHandler
        : CallbackKind<SizeChangedHandler, void(const std::string& placement, std::int32_t width, std::int32_t height)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Ads+SizeChangedHandler";
    };
    /// Its answer goes back to the native service.
    struct ActionInvokedHandler
        : CallbackKind<ActionInvokedHandler, bool(const std::string& placement, const std::string& action)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Ads+ActionInvokedHandler";
    };
    /// Receives a copy of the content; its answer goes back to the native service.
    struct RendererHandler
        : CallbackKind<RendererHandler, bool(const std::string& placement, const std::string& contentType,
                                             const std::vector<std::uint8_t>& content)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Ads+RendererHandler";
    };

    /// Creates the native service, owns it and raises a pending native error.
    explicit Ads(const IdentitySessionBase& identity);
    /// Wraps a native service; owns it when cMemoryOwn.
    Ads(void* cPtr, bool cMemoryOwn);
    ~Ads() override;
    using ServiceProxy::Dispose;

    /// The members below raise ObjectDisposedException once disposed, and a pending native error
    /// after the call, except StartSession and the handler setters.
    void AddPlacement(const std::string& placement);
    void AddPlacement(const std::string& placement, RendererHandler rendererHandler);
    void AddPlacement(const std::string& placement, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height);
    /// The rectangle in fractions of the screen.
    void AddPlacementNormalized(const std::string& placement, float x, float y, float width, float height);
    void StartSession();
    /// True when the placement starts to show.
    bool Show(const std::string& placement);
    void Hide(const std::string& placement);
    State GetState(const std::string& placement);
    void HandleClick(const std::string& placement);
    void TrackEvent(const std::string& placement, EventType type);
    void TrackEvent(const std::string& placement, EventType type, const std::string& id);
    void RefreshNativePlacement(const std::string& placement);
    void SetTargetingParams(const std::map<std::string, std::string>& params);
    void SetTargetingParams(const std::string& placement, const std::map<std::string, std::string>& params);
    void SetTrackingParams(const std::string& placement, const std::map<std::string, std::string>& params);
    /// Replace the handler of the kind (an absent one frees the earlier and passes 0).
    void SetStateChangedHandler(StateChangedHandler handler);
    void SetRewardResultHandler(RewardResultHandler handler);
    void SetNewContentHandler(NewContentHandler handler);
    void SetSizeChangedHandler(SizeChangedHandler handler);
    void SetActionInvokedHandler(ActionInvokedHandler handler);

protected:
    void Dispose(bool disposing) override;

private:
    // Persistent handler slots, in the order Dispose frees them.
    static constexpr std::size_t STATE_CHANGED_SLOT = 0;
    static constexpr std::size_t ACTION_INVOKED_SLOT = 1;
    static constexpr std::size_t REWARD_RESULT_SLOT = 2;
    static constexpr std::size_t NEW_CONTENT_SLOT = 3;
    static constexpr std::size_t SIZE_CHANGED_SLOT = 4;

    void SwigDirectorConnect();
    void ReleaseRenderers();

    static void SwigDirectorOnSizeChanged(Cookie cookie, const char* placement, std::int32_t width,
                                          std::int32_t height);
    static std::int32_t SwigDirectorOnActionInvoked(Cookie cookie, const char* placement, const char* action);
    static std::int32_t SwigDirectorOnRenderer(Cookie cookie, const char* placement, const char* contentType,
                                               void* content);
    static void SwigDirectorOnStateChanged(Cookie cookie, const char* placement, std::int32_t state);
    static void SwigDirectorOnNewContent(Cookie cookie, const char* placement, std::int32_t count);
    static void SwigDirectorOnRewardResult(Cookie cookie, const char* placement, std::int32_t result, const char* text);

    std::vector<Cookie> m_rendererHandles;
};

} // namespace Zelk
