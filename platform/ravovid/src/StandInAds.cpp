// The ads service: placements with the states the behaviour scripts ("ads.placements"), shown and
// hidden through the handlers, with a reward result after a rewarded one was shown. Every change is
// logged. Handlers are looked up when a notice is delivered, so a replaced one receives nothing more.

#include <atomic>
#include <map>

#include "Behaviour.h"
#include "CallbackQueue.h"
#include "ContainerTypes.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "SessionObject.h"

namespace ravovid
{
namespace
{
// Ads.State and Ads.RewardResult values.
constexpr std::int32_t STATE_HIDDEN = 0;
constexpr std::int32_t STATE_SHOWN = 1;
constexpr std::int32_t STATE_READY = 3;
constexpr std::int32_t STATE_FAILED = 4;
// Indexed directly by the state value, so 3 gives "Ready". "Expanded" has no constant above but
// must keep its place, or the names after it would shift.
constexpr const char* STATE_NAMES[] = {"Hidden", "Shown", "Expanded", "Ready", "Failed"};
// The index is the reward value handed to the game: ScriptOf turns a name into its index and Show
// turns the index back into the name for the log.
constexpr const char* REWARD_NAMES[] = {"canceled", "completed", "confirmed", "failed"};

// Zelk_Ads_director_connect fills these fields by position, so their order has to match its
// braces. stateChanged and newContent share one type, so swapping them would still compile.
struct AdsCallbacks
{
    RavovidAdsSizeChangedCallback sizeChanged = nullptr;
    RavovidAdsActionInvokedCallback actionInvoked = nullptr;
    RavovidAdsRendererCallback renderer = nullptr;
    RavovidAdsNumberCallback stateChanged = nullptr;
    RavovidAdsNumberCallback newContent = nullptr;
    RavovidAdsRewardResultCallback rewardResult = nullptr;
};

/// What the behaviour scripts for one placement.
struct PlacementScript
{
    // These defaults apply to a placement without a script: it gets ready, shows and hides without
    // a reward. The reward of 1 stands for "completed".
    bool ready = true;
    bool rewarded = false;
    bool showFails = false;
    std::int32_t reward = 1;
    std::int32_t newItems = 0;
};

// Asks Behaviour anew on each call, so Prepare and Show each work with the script as it is at that
// moment.
PlacementScript ScriptOf(const std::string& placement)
{
    PlacementScript script;
    const nlohmann::json placements = Behaviour::Get("ads.placements");
    // The presence test has to come before the indexing, because operator[] on a const JSON object
    // must not be used with an absent key.
    if (!placements.is_object() || !placements.contains(placement) || !placements[placement].is_object())
    {
        return script;
    }
    const nlohmann::json& entry = placements[placement];
    // The default covers an absent key only. A value of another type, such as text for "ready",
    // makes value() throw.
    script.ready = entry.value("ready", true);
    script.rewarded = entry.value("rewarded", false);
    // Only the exact text "failed" makes a showing fail; any other text counts as hidden.
    script.showFails = entry.value("show", std::string("hidden")) == "failed";
    const std::string reward = entry.value("reward", std::string("completed"));
    // A name outside the table leaves the default of 1, while "confirmed" ends as 2. The bound has
    // to equal the length of REWARD_NAMES.
    for (std::int32_t i = 0; i < 4; ++i)
    {
        if (reward == REWARD_NAMES[i])
        {
            script.reward = i;
        }
    }
    script.newItems = entry.value("newItems", 0);
    return script;
}

class AdsObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Ads"; }

    // Tells this service apart from a later one at the same address; PostTo compares it before
    // delivering.
    std::uint64_t m_serial = NextSerial();
    // The session lives at least as long as the services made from it.
    std::shared_ptr<SessionObject> m_identity;
    AdsCallbacks m_callbacks;
    bool m_sessionStarted = false;
    // A key exists once the placement was added. Map nodes stay where they are on insertion, so
    // the reference StateOf returns remains valid when further placements are added.
    std::map<std::string, std::int32_t> m_states;
    // Holds nonzero renderers only, as given to AddPlacement; the renderer notice looks its
    // placement up here.
    std::map<std::string, RavovidCookie> m_renderers;
    StringDictObject m_targeting;
    // Zero means that no handler is set. State, reward and new content deliveries from the scripts
    // are skipped in that case.
    RavovidCookie m_stateChanged = 0;
    RavovidCookie m_rewardResult = 0;
    RavovidCookie m_newContent = 0;
    RavovidCookie m_sizeChanged = 0;
    RavovidCookie m_actionInvoked = 0;
    // Stays -1 until an action or renderer notice has been answered.
    std::int32_t m_lastAnswer = -1;

private:
    // The counter is atomic, so services created on different threads still get different serials.
    static std::uint64_t NextSerial()
    {
        static std::atomic<std::uint64_t> serial{1};
        return serial++;
    }
};

AdsObject& Ads(void* self)
{
    return ObjectRegistry::Get<AdsObject>(self);
}

/// Runs the delivery during the next update when the service still lives.
template <class Delivery>
void PostTo(const AdsObject& ads, Delivery delivery)
{
    // Only the address and the serial are captured. The address serves as a lookup key and is not
    // dereferenced, since the service may be gone when the delivery runs.
    CallbackQueue::Post([self = static_cast<const NativeObject*>(&ads), serial = ads.m_serial,
                         delivery = std::move(delivery)]() mutable {
        AdsObject* alive = ObjectRegistry::TryGet<AdsObject>(const_cast<NativeObject*>(self));
        // A new service can be allocated where a deleted one was. If serial 4 posted this and
        // serial 5 now lives at the address, the delivery is dropped.
        if (alive != nullptr && alive->m_serial == serial)
        {
            delivery(*alive);
        }
    });
}

/// Moves the placement into the state at the next update and tells the state-changed handler.
void PostState(const AdsObject& ads, const std::string& placement, std::int32_t state)
{
    // The placement is captured by value, because the caller's string may be gone by the next
    // update.
    PostTo(ads, [placement, state](AdsObject& alive) {
        // The state is stored before the handler runs, so a handler asking for the state gets the
        // one it is being told about.
        alive.m_states[placement] = state;
        LibraryLog::Info("Ads: " + placement + " " + STATE_NAMES[state]);
        // Both parts are read at delivery: the connected function and the handler's cookie.
        // Without either one the state still changes and is logged, but nobody is told.
        if (alive.m_callbacks.stateChanged != nullptr && alive.m_stateChanged != 0)
        {
            alive.m_callbacks.stateChanged(alive.m_stateChanged, placement.c_str(), state);
        }
    });
}

// Leaves the placement's state alone. The count is only passed on to the handler.
void PostNewContent(const AdsObject& ads, const std::string& placement, std::int32_t count)
{
    PostTo(ads, [placement, count](AdsObject& alive) {
        if (alive.m_callbacks.newContent != nullptr && alive.m_newContent != 0)
        {
            alive.m_callbacks.newContent(alive.m_newContent, placement.c_str(), count);
        }
    });
}

/// A placement becomes ready once the session runs, when its script lets it.
void Prepare(AdsObject& ads, const std::string& placement)
{
    // Reached from AddPlacement for placements added during a session and from StartSession for
    // those added earlier. Outside a session, or with "ready" false, the placement stays Hidden
    // and nothing is posted.
    const PlacementScript script = ScriptOf(placement);
    if (!ads.m_sessionStarted || !script.ready)
    {
        return;
    }
    PostState(ads, placement, STATE_READY);
    if (script.newItems > 0)
    {
        PostNewContent(ads, placement, script.newItems);
    }
}

void AddPlacement(void* self, const char* placementText, RavovidCookie renderer)
{
    AdsObject& ads = Ads(self);
    const std::string placement = TextCodec::In(placementText, "placement");
    // Runs before the duplicate test, so adding a known placement again can replace its renderer.
    // A zero keeps the renderer it already has.
    if (renderer != 0)
    {
        ads.m_renderers[placement] = renderer;
    }
    // emplace leaves an existing entry untouched, so adding a placement twice neither resets its
    // state nor announces it as ready a second time.
    if (ads.m_states.emplace(placement, STATE_HIDDEN).second)
    {
        LibraryLog::Info("Ads: added " + placement);
        Prepare(ads, placement);
    }
}

void StartSession(void* self)
{
    AdsObject& ads = Ads(self);
    // A second start must do nothing, or it would post Ready again for placements that may be in
    // another state by now.
    if (ads.m_sessionStarted)
    {
        return;
    }
    // Has to be set before the loop, because Prepare returns early while it is false.
    ads.m_sessionStarted = true;
    LibraryLog::Info("Ads: session started");
    // Prepare only queues the state changes, so the map is not modified while it is being walked.
    for (const auto& [placement, state] : ads.m_states)
    {
        Prepare(ads, placement);
    }
}

// Returns a reference into the map, so Show can change the state through it. An unknown placement
// throws instead of being created, and Note and SetParams call this for that check alone.
std::int32_t& StateOf(AdsObject& ads, const char* placementText)
{
    const std::string placement = TextCodec::In(placementText, "placement");
    auto found = ads.m_states.find(placement);
    if (found == ads.m_states.end())
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT, "Unknown placement '" + placement + "'.", "placement");
    }
    return found->second;
}

/// Shows a ready placement: Shown, then Hidden (and Ready again) or Failed, and for a rewarded one
/// that was hidden its reward result.
std::int32_t Show(void* self, const char* placementText)
{
    AdsObject& ads = Ads(self);
    std::int32_t& state = StateOf(ads, placementText);
    // A placement that is hidden, already shown or failed answers 0, and nothing is posted or
    // logged.
    if (state != STATE_READY)
    {
        return 0;
    }
    const std::string placement = placementText;
    const PlacementScript script = ScriptOf(placement);
    // Set at once rather than at the update. Otherwise a second Show before the next update would
    // still find Ready and post the whole sequence again.
    state = STATE_SHOWN;
    PostState(ads, placement, STATE_SHOWN);
    // The end of the showing is queued right away. With no script the handler is told 1, 0 and
    // then 3; with "show" set to "failed" it is told 1 and then 4.
    PostState(ads, placement, script.showFails ? STATE_FAILED : STATE_HIDDEN);
    // A failed showing still answers 1, because it was started. No Ready follows, so later calls
    // to Show answer 0.
    if (script.showFails)
    {
        return 1;
    }
    if (script.rewarded)
    {
        // Posted between Hidden and Ready, so the reward is queued before the placement is offered
        // again.
        PostTo(ads, [placement, reward = script.reward](AdsObject& alive) {
            LibraryLog::Info("Ads: " + placement + " reward " + REWARD_NAMES[reward]);
            if (alive.m_callbacks.rewardResult != nullptr && alive.m_rewardResult != 0)
            {
                alive.m_callbacks.rewardResult(alive.m_rewardResult, placement.c_str(), reward, "stand-in");
            }
        });
    }
    // Posted directly instead of through Prepare, so coming back to Ready does not announce new
    // content again.
    PostState(ads, placement, STATE_READY);
    return 1;
}

void Hide(void* self, const char* placementText)
{
    AdsObject& ads = Ads(self);
    // The state itself changes with the queued delivery, so a query made right after this call
    // still answers Shown.
    if (StateOf(ads, placementText) == STATE_SHOWN)
    {
        PostState(ads, placementText, STATE_HIDDEN);
    }
}

void Note(void* self, const char* placementText, const std::string& what)
{
    AdsObject& ads = Ads(self);
    // Called for its exception: an unknown placement is refused before anything is logged.
    StateOf(ads, placementText);
    LibraryLog::Info("Ads: " + std::string(placementText) + " " + what);
}

void SetParams(void* self, const char* placement, void* params)
{
    AdsObject& ads = Ads(self);
    if (placement != nullptr)
    {
        // The placement is only checked for existence. The pairs below go into one map for the
        // whole service.
        StateOf(ads, placement);
    }
    const StringDictObject& given = ObjectRegistry::Get<StringDictObject>(params, "params");
    // Merges instead of replacing: {a:1, b:2} followed by {b:3} leaves {a:1, b:3}.
    for (const auto& [key, value] : given.Entries())
    {
        ads.m_targeting.Entries()[key] = value;
    }
}

void Notify(void* self, std::int32_t notice, const char* placementText, const char* text, std::int32_t number)
{
    AdsObject& ads = Ads(self);
    // The number is checked during the call and not at delivery. The switch below relies on that,
    // since its default branch treats whatever is left as new content.
    EnumIn<RavovidAdsNotice>(notice, RAVOVID_ADS_NEW_CONTENT + 1, "notice");
    const std::string placement = TextCodec::In(placementText, "placement");
    // Building a std::string from a null pointer is undefined, so null becomes empty text.
    const std::string value = text != nullptr ? text : "";
    PostTo(ads, [notice, placement, value, number](AdsObject& alive) {
        const AdsCallbacks& callbacks = alive.m_callbacks;
        switch (notice)
        {
        case RAVOVID_ADS_SIZE_CHANGED:
            callbacks.sizeChanged(alive.m_sizeChanged, placement.c_str(), number, number);
            break;
        case RAVOVID_ADS_ACTION_INVOKED:
            // The answer is kept so that ravovid_test_Ads_LastAnswer can return it after the
            // update.
            alive.m_lastAnswer = callbacks.actionInvoked(alive.m_actionInvoked, placement.c_str(), value.c_str());
            break;
        case RAVOVID_ADS_RENDERER:
        {
            // The content lives on the stack, so the pointer passed to the renderer is valid only
            // until the callback returns.
            ByteListObject content;
            content.Elements().assign(value.begin(), value.end());
            alive.m_lastAnswer =
                callbacks.renderer(alive.m_renderers[placement], placement.c_str(), "text/plain", &content);
            break;
        }
        default: callbacks.newContent(alive.m_newContent, placement.c_str(), number); break;
        }
    });
}
} // namespace
} // namespace ravovid

using namespace ravovid;

void* Zelk_new_Ads(void* identity)
{
    return Guard(__func__, [&] {
        // The unique_ptr owns the service until it is published, so an exception from IdentityOf
        // frees it.
        auto ads = std::make_unique<AdsObject>();
        ads->m_identity = IdentityOf(identity);
        return ObjectRegistry::Publish(ads.release());
    });
}
// Deliveries still queued are not cancelled here; the lookup in PostTo drops them when their turn
// comes.
RAVOVID_FORWARD(void, Zelk_delete_Ads, (void* self), ObjectRegistry::Delete<AdsObject>(self))
void Zelk_Ads_director_connect(void* self, RavovidAdsSizeChangedCallback sizeChanged,
                               RavovidAdsActionInvokedCallback actionInvoked, RavovidAdsRendererCallback renderer,
                               RavovidAdsNumberCallback stateChanged, RavovidAdsNumberCallback newContent,
                               RavovidAdsRewardResultCallback rewardResult)
{
    Guard(__func__, [&] {
        Ads(self).m_callbacks = {sizeChanged, actionInvoked, renderer, stateChanged, newContent, rewardResult};
    });
}
// The AddPlacement entries all end in the same function. The ones with position or size arguments
// ignore those, and only the second passes on a renderer.
RAVOVID_FORWARD(void, Zelk_Ads_AddPlacement_0, (void* self, const char* placement), AddPlacement(self, placement, 0))
RAVOVID_FORWARD(void, Zelk_Ads_AddPlacement_1, (void* self, const char* placement, RavovidCookie renderer),
                AddPlacement(self, placement, renderer))
RAVOVID_FORWARD(void, Zelk_Ads_AddPlacement_2,
                (void* self, const char* placement, std::int32_t, std::int32_t, std::int32_t, std::int32_t),
                AddPlacement(self, placement, 0))
RAVOVID_FORWARD(void, Zelk_Ads_AddPlacementNormalized, (void* self, const char* placement, float, float, float, float),
                AddPlacement(self, placement, 0))
RAVOVID_FORWARD(void, Zelk_Ads_StartSession, (void* self), StartSession(self))
RAVOVID_FORWARD(std::int32_t, Zelk_Ads_Show, (void* self, const char* placement), Show(self, placement))
RAVOVID_FORWARD(void, Zelk_Ads_Hide, (void* self, const char* placement), Hide(self, placement))
RAVOVID_FORWARD(std::int32_t, Zelk_Ads_GetState, (void* self, const char* placement), StateOf(Ads(self), placement))
RAVOVID_FORWARD(void, Zelk_Ads_HandleClick, (void* self, const char* placement), Note(self, placement, "clicked"))
RAVOVID_FORWARD(void, Zelk_Ads_TrackEvent_0, (void* self, const char* placement, std::int32_t type),
                Note(self, placement, "event " + std::to_string(type)))
RAVOVID_FORWARD(void, Zelk_Ads_TrackEvent_1, (void* self, const char* placement, std::int32_t type, const char* id),
                Note(self, placement, "event " + std::to_string(type) + " " + TextCodec::In(id, "id")))
RAVOVID_FORWARD(void, Zelk_Ads_RefreshNativePlacement, (void* self, const char* placement),
                Note(self, placement, "refreshed"))
RAVOVID_FORWARD(void, Zelk_Ads_SetTargetingParams_0, (void* self, void* params), SetParams(self, nullptr, params))
RAVOVID_FORWARD(void, Zelk_Ads_SetTargetingParams_1, (void* self, const char* placement, void* params),
                SetParams(self, TextCodec::In(placement, "placement").c_str(), params))
RAVOVID_FORWARD(void, Zelk_Ads_SetTrackingParams, (void* self, const char* placement, void* params),
                SetParams(self, TextCodec::In(placement, "placement").c_str(), params))
RAVOVID_FORWARD(void, Zelk_Ads_SetStateChangedHandler, (void* self, RavovidCookie handler),
                (void)(Ads(self).m_stateChanged = handler))
RAVOVID_FORWARD(void, Zelk_Ads_SetRewardResultHandler, (void* self, RavovidCookie handler),
                (void)(Ads(self).m_rewardResult = handler))
RAVOVID_FORWARD(void, Zelk_Ads_SetNewContentHandler, (void* self, RavovidCookie handler),
                (void)(Ads(self).m_newContent = handler))
RAVOVID_FORWARD(void, Zelk_Ads_SetSizeChangedHandler, (void* self, RavovidCookie handler),
                (void)(Ads(self).m_sizeChanged = handler))
RAVOVID_FORWARD(void, Zelk_Ads_SetActionInvokedHandler, (void* self, RavovidCookie handler),
                (void)(Ads(self).m_actionInvoked = handler))

RAVOVID_FORWARD(void, ravovid_test_Ads_Notify,
                (void* self, std::int32_t notice, const char* placement, const char* text, std::int32_t number),
                Notify(self, notice, placement, text, number))
RAVOVID_FORWARD(std::int32_t, ravovid_test_Ads_LastAnswer, (void* self), Ads(self).m_lastAnswer)
