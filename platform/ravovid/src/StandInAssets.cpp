// The remote asset service: metadata from the store's manifest, downloads into the cache on the
// library's worker thread, checksums of the cached copies and the removal of obsolete ones. Every
// call's callbacks are handed out one per update (progress first, the final one last), and never
// to a service that was deleted meanwhile.

#include <deque>
#include <mutex>
#include <set>

#include "AssetDownload.h"
#include "AssetWorker.h"
#include "Director.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "SessionObject.h"
#include "SocialRecords.h"

namespace ravovid
{
namespace
{

// Assets.ErrorCode values.
constexpr std::int32_t ERROR_ASSET_NOT_FOUND = -1;
// Used for refused names, failed downloads and any NativeError; only assets absent from the
// metadata get the other code.
constexpr std::int32_t ERROR_OTHER = -100;
// Progress within one asset is reported at most once per this many bytes.
constexpr std::int64_t PROGRESS_STEP = 64 * 1024;

using AssetsDirector = Director<RavovidCodeTextCallback, RavovidAssetsProgressCallback, RavovidObjectCallback,
                                RavovidObjectCallback, RavovidAssetsErrorCallback, RavovidObjectCallback>;
// The values are positions in AssetsDirector's callback list, so their order has to match both its
// template arguments and the Connect call. Three of the callbacks share one type, so a mix-up
// among them would still compile.
enum AssetsKind : std::size_t
{
    REMOVE_FAILED = 0,
    PROGRESS,
    METADATA_SUCCESS,
    SUCCESS,
    ERROR_KIND,
    REMOVE_COMPLETE,
};

using Event = std::function<void(const AssetsDirector&)>;
using Paths = std::map<std::string, std::string>;
using Names = std::vector<std::string>;

/// The callbacks of one call, filled by the entry or the worker and handed out by the updates.
class CallEvents
{
public:
    void Push(Event event)
    {
        std::lock_guard lock(m_lock);
        m_events.push_back(std::move(event));
    }
    /// The call's last event.
    void Finish(Event event)
    {
        // The last event and the flag change under one lock. If the flag were visible first,
        // Deliver could find an empty queue, report the call as done and lose its final event.
        std::lock_guard lock(m_lock);
        m_events.push_back(std::move(event));
        m_finished = true;
    }
    /// Hands out the next event; true once the call has nothing more to say.
    bool Deliver(const AssetsDirector& director)
    {
        // The event is moved out and run without the lock, so the worker can go on pushing while a
        // callback is handed out.
        Event next;
        {
            std::lock_guard lock(m_lock);
            if (m_events.empty())
            {
                // An empty queue alone does not end the call, since the worker may still be
                // downloading. It stays listed until Finish was called.
                return m_finished;
            }
            next = std::move(m_events.front());
            m_events.pop_front();
        }
        next(director);
        // Looks again after the event, so the call is dropped in the same update as its last
        // event. With two progress events and a final one queued, three updates return false,
        // false and true.
        std::lock_guard lock(m_lock);
        return m_finished && m_events.empty();
    }

private:
    std::mutex m_lock;
    std::deque<Event> m_events;
    bool m_finished = false;
};

// Keeps the list of open calls. Entries add to it through NewCall, the worker fills the calls, and
// Tick delivers their events and drops the finished ones.
class AssetsObject : public NativeObject
{
public:
    AssetsObject()
    {
        // The ticker captures this object's address. That is why copying is disabled and why the
        // destructor has to remove the ticker.
        CallbackQueue::AddTicker(this, [this] { Tick(); });
    }
    AssetsObject(const AssetsObject&) = delete;
    AssetsObject& operator=(const AssetsObject&) = delete;
    ~AssetsObject() override { CallbackQueue::RemoveTicker(this); }
    const char* ClassName() const override { return "Assets"; }

    // The call is shared between this list and whoever fills it. If the service is deleted during
    // a download, the worker can still push into the call, but no Tick delivers it.
    std::shared_ptr<CallEvents> NewCall()
    {
        auto call = std::make_shared<CallEvents>();
        std::lock_guard lock(m_callsLock);
        m_calls.push_back(call);
        return call;
    }

    // The session lives at least as long as the services made from it.
    std::shared_ptr<SessionObject> m_identity;
    AssetsDirector m_director;
    // Downloads always start anew; the flag is kept for what the caller asked.
    bool m_enableResume = false;

private:
    void Tick()
    {
        // Works on a copy of the list so that the lock is not held during Deliver. An event that
        // led to NewCall would otherwise lock the same mutex twice.
        std::vector<std::shared_ptr<CallEvents>> calls;
        {
            std::lock_guard lock(m_callsLock);
            calls = m_calls;
        }
        // Each open call gets one event per tick, so a long download does not hold back the events
        // of other calls.
        for (const std::shared_ptr<CallEvents>& call : calls)
        {
            if (call->Deliver(m_director))
            {
                std::lock_guard lock(m_callsLock);
                std::erase(m_calls, call);
            }
        }
    }

    std::mutex m_callsLock;
    std::vector<std::shared_ptr<CallEvents>> m_calls;
};

AssetsObject& Assets(void* self)
{
    return Get<AssetsObject>(self);
}

std::shared_ptr<StringListObject> ListOf(const Names& names)
{
    auto list = std::make_shared<StringListObject>();
    list->Elements() = names;
    return list;
}

std::shared_ptr<StringDictObject> DictOf(const Paths& paths)
{
    auto dict = std::make_shared<StringDictObject>();
    dict->Entries() = paths;
    return dict;
}

// Copies every argument into the event, because it runs in a later update. The list objects are
// built only then, from those copies.
Event ErrorEvent(RavovidCookie cookie, Names requested, Names missing, std::int32_t status, std::string message)
{
    return [=](const AssetsDirector& director) {
        director.Post<ERROR_KIND>(cookie, ListOf(requested), ListOf(missing), status, message);
    };
}

Event SuccessEvent(RavovidCookie cookie, Paths paths)
{
    return [=](const AssetsDirector& director) { director.Post<SUCCESS>(cookie, DictOf(paths)); };
}

Event ProgressEvent(RavovidCookie cookie, Paths downloaded, Names loading, double total, double now)
{
    return [=](const AssetsDirector& director) {
        director.Post<PROGRESS>(cookie, DictOf(downloaded), ListOf(loading), total, now);
    };
}

// Returns a copy, so later changes to the caller's list do not affect a running call.
Names NamesOf(void* list)
{
    return ObjectRegistry::Get<StringListObject>(list, "assetList").Elements();
}

/// The first name that may not become a cache path, logged.
std::optional<std::string> RefusedName(const Names& names)
{
    // Stops at the first refused name. Load then fails the whole call, even if the other names are
    // fine.
    for (const std::string& name : names)
    {
        if (!AssetManifest::IsSafeName(name))
        {
            LibraryLog::Error("Assets: refused asset name '" + name + "'");
            return "Refused asset name '" + name + "'.";
        }
    }
    return std::nullopt;
}

// Keeps the order and the repeats of the request: for a, b, b with only a in the metadata the
// result is b, b.
Names MissingNames(const Names& names, const std::map<std::string, AssetMetadata>& metadata)
{
    Names missing;
    for (const std::string& name : names)
    {
        if (!metadata.contains(name))
        {
            missing.push_back(name);
        }
    }
    return missing;
}

std::string Joined(const Names& names)
{
    std::string text;
    for (const std::string& name : names)
    {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

/// The downloads of one Load, run on the worker: progress as bytes arrive, then the final event.
struct LoadJob
{
    // Load fills the job by position, so the order of these fields matters. The shared pointer
    // keeps the queue alive for as long as the worker needs it.
    std::shared_ptr<CallEvents> call;
    Names requested;
    std::vector<AssetMetadata> toFetch;
    // Every requested asset's cached file, and those of them already current.
    Paths paths;
    Paths current;
    std::int32_t timeoutMs = 0;
    RavovidCookie onSuccess = 0;
    RavovidCookie onError = 0;
    RavovidCookie onProgress = 0;

    void operator()()
    {
        // Starts with the files that were already current, so the first progress event lists them
        // as downloaded.
        Paths downloaded = current;
        Names loading;
        double total = 0;
        for (const AssetMetadata& asset : toFetch)
        {
            loading.push_back(asset.name);
            // Counts only what has to be fetched. With a 100-byte asset cached and a 300-byte one
            // to fetch, the total is 300.
            total += static_cast<double>(asset.size);
        }
        double now = 0;
        for (const AssetMetadata& asset : toFetch)
        {
            // These two start over for each asset, while now keeps growing across the whole job.
            std::int64_t reported = 0;
            std::int64_t received = 0;
            const auto onBytes = [&](std::int64_t bytes) {
                received += bytes;
                now += static_cast<double>(bytes);
                // For 150000 bytes in pieces of 40000, the count of 80000 is reported. 120000 is
                // only 40000 further and is skipped, and the last piece is left to the event sent
                // after the asset is complete.
                if (received - reported >= PROGRESS_STEP && received < asset.size && onProgress != 0)
                {
                    reported = received;
                    call->Push(ProgressEvent(onProgress, downloaded, loading, total, now));
                }
            };
            // The first failure ends the job: later assets are not tried, and the error event is
            // the call's last. Its list of missing names is empty, because the metadata knew them
            // all.
            if (const std::optional<std::string> failure = AssetDownload::Fetch(asset, timeoutMs, onBytes))
            {
                LibraryLog::Error("Assets: " + *failure);
                call->Finish(ErrorEvent(onError, requested, {}, ERROR_OTHER, *failure));
                return;
            }
            // The asset changes lists before its event is built, so that event already shows it as
            // downloaded and no longer as loading.
            downloaded[asset.name] = paths[asset.name];
            std::erase(loading, asset.name);
            if (onProgress != 0)
            {
                call->Push(ProgressEvent(onProgress, downloaded, loading, total, now));
            }
        }
        LibraryLog::Info("Assets: loaded " + Joined(requested));
        // Hands out every requested asset's path, including those that needed no download.
        call->Finish(SuccessEvent(onSuccess, paths));
    }
};

void Load(void* self, void* list, std::int32_t timeoutMs, RavovidCookie onSuccess, RavovidCookie onError,
          RavovidCookie onProgress)
{
    AssetsObject& assets = Assets(self);
    // The list is read before the call is registered. If reading it throws, no unfinished call is
    // left behind in the service.
    const Names requested = NamesOf(list);
    const std::shared_ptr<CallEvents> call = assets.NewCall();
    try
    {
        // Names become cache paths further down, so they are checked before any path is built from
        // them.
        if (const std::optional<std::string> refusal = RefusedName(requested))
        {
            call->Finish(ErrorEvent(onError, requested, {}, ERROR_OTHER, *refusal));
            return;
        }
        const std::map<std::string, AssetMetadata> metadata = AssetStore::ReadMetadata();
        // One unknown name fails the call before any download starts. The event carries both the
        // full request and the missing names.
        if (const Names missing = MissingNames(requested, metadata); !missing.empty())
        {
            call->Finish(
                ErrorEvent(onError, requested, missing, ERROR_ASSET_NOT_FOUND, "Assets not found: " + Joined(missing)));
            return;
        }
        LoadJob job{call, requested, {}, {}, {}, timeoutMs, onSuccess, onError, onProgress};
        // The set drops repeats, so an asset named twice is fetched and counted once. The
        // requested list keeps them for the events.
        for (const std::string& name : std::set<std::string>(requested.begin(), requested.end()))
        {
            job.paths[name] = AssetStore::LocalPath(name).string();
            // Any difference from the manifest's hash means a new download. at() finds its entry
            // here, because missing names have already ended the call.
            if (AssetStore::LocalChecksum(name) != metadata.at(name).hash)
            {
                job.toFetch.push_back(metadata.at(name));
            }
            else
            {
                job.current[name] = job.paths[name];
            }
        }
        // With everything current the worker is not involved and no progress is sent. The success
        // event still waits for an update, so the callback does not run inside Load.
        if (job.toFetch.empty())
        {
            call->Finish(SuccessEvent(onSuccess, job.paths));
            return;
        }
        AssetWorker::Run(std::move(job));
    }
    catch (const NativeError& error)
    {
        // A NativeError raised after the call was registered reaches the caller through the error
        // callback, which also finishes the call so that Tick can drop it.
        LibraryLog::Error(std::string("Assets: ") + error.what());
        call->Finish(ErrorEvent(onError, requested, {}, ERROR_OTHER, error.what()));
    }
}

// No list at all means the whole manifest, whereas an empty list asks for nothing and succeeds
// with an empty map.
void LoadMetadata(void* self, const std::optional<Names>& wanted, RavovidCookie onSuccess, RavovidCookie onError)
{
    AssetsObject& assets = Assets(self);
    const std::shared_ptr<CallEvents> call = assets.NewCall();
    const Names requested = wanted.value_or(Names());
    try
    {
        std::map<std::string, AssetMetadata> metadata = AssetStore::ReadMetadata();
        if (wanted)
        {
            if (const Names missing = MissingNames(requested, metadata); !missing.empty())
            {
                call->Finish(ErrorEvent(onError, requested, missing, ERROR_ASSET_NOT_FOUND,
                                        "Assets not found: " + Joined(missing)));
                return;
            }
            // Keeps only the requested entries: from a, b and c, a request for a and c leaves
            // those two. Repeated names change nothing.
            std::erase_if(metadata, [&](const auto& entry) { return !std::ranges::count(requested, entry.first); });
        }
        // An event runs once, so the records move into the map it hands over.
        call->Finish([onSuccess, metadata = std::move(metadata)](const AssetsDirector& director) mutable {
            auto dict = std::make_shared<AssetsInfoDictObject>();
            for (auto& [name, asset] : metadata)
            {
                auto info = std::make_unique<AssetsInfoObject>();
                info->m_name = std::move(asset.name);
                info->m_hash = std::move(asset.hash);
                info->m_cdnUrl = std::move(asset.cdnUrl);
                info->m_size = asset.size;
                dict->Entries().emplace(name, std::move(info));
            }
            director.Post<METADATA_SUCCESS>(onSuccess, dict);
        });
    }
    catch (const NativeError& error)
    {
        LibraryLog::Error(std::string("Assets: ") + error.what());
        call->Finish(ErrorEvent(onError, requested, {}, ERROR_OTHER, error.what()));
    }
}

/// Removes what the metadata no longer vouches for; reports through the callbacks when given.
void RemoveObsolete(void* self, RavovidCookie onComplete, RavovidCookie onError)
{
    AssetsObject& assets = Assets(self);
    const std::shared_ptr<CallEvents> call = assets.NewCall();
    try
    {
        // The metadata is read before the removal starts, so a failure to read it throws while the
        // cache is still untouched.
        const Names removed = AssetStore::RemoveObsolete(AssetStore::ReadMetadata());
        if (!removed.empty())
        {
            LibraryLog::Info("Assets: removed " + Joined(removed));
        }
        // Finish is called even without a callback, or the call would stay in the service's list.
        // The cookie is tested only when the event runs.
        call->Finish([onComplete, removed](const AssetsDirector& director) {
            if (onComplete != 0)
            {
                director.Post<REMOVE_COMPLETE>(onComplete, ListOf(removed));
            }
        });
    }
    catch (const NativeError& error)
    {
        LibraryLog::Error(std::string("Assets: ") + error.what());
        // The message is copied into the event, since the exception is gone once this block ends.
        call->Finish([onError, message = std::string(error.what())](const AssetsDirector& director) {
            if (onError != 0)
            {
                director.Post<REMOVE_FAILED>(onError, ERROR_OTHER, message);
            }
        });
    }
}

/// A synchronous look at the cache; a refused name is logged and answers empty.
template <class Answer>
char* LookUp(const char* nameText, Answer answer)
{
    const std::string name = TextCodec::In(nameText, "assetName");
    // The check comes before answer is called, so a refused name does not reach the store.
    if (RefusedName({name}))
    {
        return Boundary::MakeText("");
    }
    return Boundary::MakeText(answer(name));
}

void* NewAssets(void* identity, bool enableResume)
{
    // The constructor has already registered the ticker. If IdentityOf throws, the unique_ptr
    // destroys the object and its destructor removes the ticker again.
    auto assets = std::make_unique<AssetsObject>();
    assets->m_identity = IdentityOf(identity);
    assets->m_enableResume = enableResume;
    return ObjectRegistry::Publish(assets.release());
}
} // namespace
} // namespace ravovid

using namespace ravovid;

RAVOVID_FORWARD(void*, Zelk_new_Assets_0, (void* identity), NewAssets(identity, false))
RAVOVID_FORWARD(void*, Zelk_new_Assets_1, (void* identity, std::int32_t enableResume),
                NewAssets(identity, enableResume != 0))
RAVOVID_FORWARD(void, Zelk_delete_Assets, (void* self), ObjectRegistry::Delete<AssetsObject>(self))
void Zelk_Assets_director_connect(void* self, RavovidCodeTextCallback removeFailed,
                                  RavovidAssetsProgressCallback progress, RavovidObjectCallback metadataSuccess,
                                  RavovidObjectCallback success, RavovidAssetsErrorCallback error,
                                  RavovidObjectCallback removeComplete)
{
    // The callbacks have to be passed in the order of AssetsKind, because Post picks them by that
    // index.
    Guard(__func__, [&] {
        Assets(self).m_director.Connect(removeFailed, progress, metadataSuccess, success, error, removeComplete);
    });
}
// LookUp does not use the service, so the comma expression looks self up first and discards the
// result.
RAVOVID_FORWARD(char*, Zelk_Assets_Get, (void* self, const char* name),
                (Assets(self), LookUp(name, [](const std::string& asset) { return AssetStore::LocalFile(asset); })))
RAVOVID_FORWARD(char*, Zelk_Assets_GetChecksum, (void* self, const char* name),
                (Assets(self), LookUp(name, [](const std::string& asset) { return AssetStore::LocalChecksum(asset); })))
RAVOVID_FORWARD(void, Zelk_Assets_Load_0,
                (void* self, void* list, RavovidCookie onSuccess, RavovidCookie onError, RavovidCookie onProgress),
                Load(self, list, 0, onSuccess, onError, onProgress))
RAVOVID_FORWARD(void, Zelk_Assets_Load_1, (void* self, void* list, RavovidCookie onSuccess, RavovidCookie onError),
                Load(self, list, 0, onSuccess, onError, 0))
RAVOVID_FORWARD(void, Zelk_Assets_Load_2,
                (void* self, void* list, std::int32_t timeoutMs, RavovidCookie onSuccess, RavovidCookie onError,
                 RavovidCookie onProgress),
                Load(self, list, timeoutMs, onSuccess, onError, onProgress))
RAVOVID_FORWARD(void, Zelk_Assets_Load_3,
                (void* self, void* list, std::int32_t timeoutMs, RavovidCookie onSuccess, RavovidCookie onError),
                Load(self, list, timeoutMs, onSuccess, onError, 0))
RAVOVID_FORWARD(void, Zelk_Assets_LoadMetadata_0,
                (void* self, void* list, RavovidCookie onSuccess, RavovidCookie onError),
                LoadMetadata(self, NamesOf(list), onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_Assets_LoadMetadata_1, (void* self, RavovidCookie onSuccess, RavovidCookie onError),
                LoadMetadata(self, std::nullopt, onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_Assets_RemoveObsoleteAssets_0, (void* self, RavovidCookie onComplete, RavovidCookie onError),
                RemoveObsolete(self, onComplete, onError))
RAVOVID_FORWARD(void, Zelk_Assets_RemoveObsoleteAssets_1, (void* self, RavovidCookie onComplete),
                RemoveObsolete(self, onComplete, 0))
RAVOVID_FORWARD(void, Zelk_Assets_RemoveObsoleteAssets_2, (void* self), RemoveObsolete(self, 0, 0))

RAVOVID_FORWARD(void, ravovid_test_Assets_WaitIdle, (), AssetWorker::WaitIdle())
