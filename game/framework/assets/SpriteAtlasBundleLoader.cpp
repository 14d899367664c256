/*
 * Answers atlas requests by tag, trying the cache, then the bundle, then a download, and queueing
 * what has to wait for a login. Init registers the request listener and holds uncached requests
 * back for one frame, after which WaitToLoad works off the queue through OnLogin. OnLogin sends
 * each queued tag through OnAtlasRequested again and also runs at the end of a login attempt that
 * is being listened for. Requests that still cannot be served go to a second queue, which becomes
 * the main one when the pass ends.
 */
#include "framework/assets/SpriteAtlasBundleLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Runtime.h"
#include "framework/assets/AssetBundleDownloader.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/kernel/Debug.h"
#include "framework/routines/Coroutines.h"

namespace Vantu
{

namespace
{

// The cast to unsigned char matters: tolower is undefined for negative char values.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// One callback that runs all of them in the order they were added.
SpriteAtlasBundleLoader::AtlasCallback Combined(std::vector<SpriteAtlasBundleLoader::AtlasCallback> callbacks)
{
    // Merging the callbacks lets all requesters of a tag share one load or download; each receives
    // the same pointer, null included.
    return [callbacks = std::move(callbacks)](const std::shared_ptr<engine::SpriteAtlas>& atlas) {
        for (const SpriteAtlasBundleLoader::AtlasCallback& callback : callbacks)
        {
            callback(atlas);
        }
    };
}

} // namespace

SpriteAtlasBundleLoader::SpriteAtlasContainer::SpriteAtlasContainer(std::string name,
                                                                    std::shared_ptr<engine::SpriteAtlas> atlas)
    : Name(std::move(name)), SpriteAtlas(std::move(atlas))
{
    // The texture stays null for a missing atlas, an empty one or one whose first sprite is null.
    if (SpriteAtlas && SpriteAtlas->GetSpriteCount() > 0 && SpriteAtlas->GetSprites().front() != nullptr)
    {
        SpriteAtlasTexture = SpriteAtlas->GetSprites().front()->GetTexture();
    }
}

void SpriteAtlasBundleLoader::Init(AssetBundleManager& assetBundleManager)
{
    if (m_isInit)
    {
        return;
    }
    m_isInit = true;
    m_assetBundleManager = &assetBundleManager;
    for (const SpriteAtlasContainer& entry : m_spriteAtlases)
    {
        Debug::LogFormat("[SpriteAtlasBundleLoader] {}: {}", entry.Name,
                         entry.SpriteAtlas ? entry.SpriteAtlas->GetSpriteCount() : 0);
    }
    atlasesRequestedQueue.clear();
    // The id is kept so that Reset can remove the listener, which holds a bare pointer to this
    // object.
    m_requestListener = GetRuntime().GetServer<engine::SpriteAtlasManager>().AddAtlasRequestedListener(
        [this](const std::string& tag, AtlasCallback action) { OnAtlasRequested(tag, std::move(action)); });
    // Set again here because an earlier start may have left it true, and Reset does not clear it.
    m_enableCallbacks = false;
    Coroutines::Run(WaitToLoad());
}

engine::Routine SpriteAtlasBundleLoader::WaitToLoad()
{
    co_await engine::NextFrame{};
    m_enableCallbacks = true;
    OnLogin();
}

void SpriteAtlasBundleLoader::OnAtlasRequested(const std::string& tag, AtlasCallback action)
{
    Debug::Log("OnAtlasRequested [" + tag + "]");
    // An entry without an atlas counts as a miss; a later successful load fills that same entry.
    if (SpriteAtlasContainer* cached = GetSpriteAtlasContainer(tag); cached != nullptr && cached->SpriteAtlas)
    {
        Debug::Log("Returning cached atlas [" + tag + "]");
        action(cached->SpriteAtlas);
        return;
    }
    // The second condition lets queued requests through during a pass even while answers are
    // disabled. Otherwise they would return to the queue that OnLogin overwrites at its end, and
    // be lost.
    if (!m_enableCallbacks && !processingAtlasRequestQueue)
    {
        Enqueue(atlasesRequestedQueue, tag, std::move(action));
        return;
    }
    if (std::shared_ptr<engine::SpriteAtlas> atlas = LoadFromBundle(tag))
    {
        Debug::Log("Local atlas found [" + atlas->GetName() + "]");
        AddSpriteAtlas(tag, atlas);
        action(atlas);
        return;
    }
    if (IRemoteAssetSource* login = Login(); m_assetBundleManager != nullptr && login != nullptr && login->IsLoggedIn())
    {
        Download(tag, action);
        return;
    }
    // Runs for every request that has to wait, yet leaves at most one listener, as the old one is
    // removed first.
    ListenForLogin();
    Debug::Log("Add to atlasesRequestedQueue [" + tag + "]");
    // While the queue is worked off, a request that still needs a login waits for the next one.
    Enqueue(processingAtlasRequestQueue ? m_nextQueue : atlasesRequestedQueue, tag, std::move(action));
}

void SpriteAtlasBundleLoader::OnLogin()
{
    // The listener serves one login attempt only; a request that has to wait again during the pass
    // registers a new one.
    StopListeningForLogin();
    processingAtlasRequestQueue = true;
    // The queue is moved out first because a callback may request further atlases, and growing the
    // vector during the loop would invalidate its iterators.
    Queue queue = std::move(atlasesRequestedQueue);
    atlasesRequestedQueue.clear();
    for (auto& [tag, callbacks] : queue)
    {
        OnAtlasRequested(tag, Combined(std::move(callbacks)));
    }
    processingAtlasRequestQueue = false;
    // With tags A and B queued, A in a bundle and B needing a login, A is answered in the loop
    // while B lands in m_nextQueue and becomes the whole queue here. Requests that wait are thus
    // tried once per pass, not in an endless loop.
    atlasesRequestedQueue = std::move(m_nextQueue);
    m_nextQueue.clear();
}

SpriteAtlasBundleLoader::SpriteAtlasContainer* SpriteAtlasBundleLoader::GetSpriteAtlasContainer(const std::string& tag)
{
    auto found = std::find_if(m_spriteAtlases.begin(), m_spriteAtlases.end(),
                              [&](const SpriteAtlasContainer& entry) { return entry.Name == tag; });
    // Points into the vector, so it is valid only until an entry is added or removed.
    return found != m_spriteAtlases.end() ? &*found : nullptr;
}

void SpriteAtlasBundleLoader::AddSpriteAtlas(const std::string& tag, std::shared_ptr<engine::SpriteAtlas> atlas)
{
    Debug::Log("[SpriteAtlasBundleLoader] AddSpriteAtlas - " + tag);
    if (SpriteAtlasContainer* entry = GetSpriteAtlasContainer(tag))
    {
        entry->SpriteAtlas = std::move(atlas);
        return;
    }
    m_spriteAtlases.emplace_back(tag, std::move(atlas));
}

std::shared_ptr<engine::Sprite> SpriteAtlasBundleLoader::GetSprite(const std::string& spriteName) const
{
    for (const SpriteAtlasContainer& entry : m_spriteAtlases)
    {
        if (!entry.SpriteAtlas)
        {
            continue;
        }
        for (const std::shared_ptr<engine::Sprite>& sprite : entry.SpriteAtlas->GetSprites())
        {
            // A prefix match: "icon" also finds "icon_big" if that comes first, and an empty name
            // finds the first sprite of all.
            if (sprite->GetName().starts_with(spriteName))
            {
                return sprite;
            }
        }
    }
    return nullptr;
}

void SpriteAtlasBundleLoader::RemoveSpriteAtlas(const std::string& tag)
{
    if (m_spriteAtlases.empty())
    {
        return;
    }
    Debug::Log("[SpriteAtlasBundleLoader] RemoveSpriteAtlas - " + tag);
    auto found = std::find_if(m_spriteAtlases.begin(), m_spriteAtlases.end(),
                              [&](const SpriteAtlasContainer& entry) { return entry.Name == tag; });
    if (found == m_spriteAtlases.end())
    {
        return;
    }
    found->SpriteAtlasTexture.reset();
    if (found->SpriteAtlas)
    {
        // Callers already given this atlas share the same object, so the unload reaches them as
        // well.
        found->SpriteAtlas->Unload();
    }
    m_spriteAtlases.erase(found);
}

void SpriteAtlasBundleLoader::PrinteDebugInfo() const
{
    if (m_spriteAtlases.empty())
    {
        Debug::Log("No SpriteAtlases in cache");
        return;
    }
    for (const SpriteAtlasContainer& entry : m_spriteAtlases)
    {
        Debug::Log(entry.Name + ": " +
                   (entry.SpriteAtlas ? entry.SpriteAtlas->GetName() + " (" +
                                            std::to_string(entry.SpriteAtlas->GetSpriteCount()) + " sprites)"
                                      : std::string("NULL")));
    }
}

void SpriteAtlasBundleLoader::Reset()
{
    // Cached atlases and a login listener stay in place; clearing the flag lets Init register for
    // requests again.
    m_isInit = false;
    if (m_requestListener)
    {
        GetRuntime().GetServer<engine::SpriteAtlasManager>().RemoveAtlasRequestedListener(*m_requestListener);
        m_requestListener.reset();
    }
}

std::vector<std::string> SpriteAtlasBundleLoader::QueuedTags() const
{
    std::vector<std::string> tags;
    for (const auto& entry : atlasesRequestedQueue)
    {
        tags.push_back(entry.first);
    }
    return tags;
}

// Keeps one entry per tag: requests for A, B and A give two entries, A first with two callbacks in
// order of arrival.
void SpriteAtlasBundleLoader::Enqueue(Queue& queue, const std::string& tag, AtlasCallback action)
{
    auto found = std::find_if(queue.begin(), queue.end(), [&](const auto& entry) { return entry.first == tag; });
    if (found == queue.end())
    {
        queue.emplace_back(tag, std::vector<AtlasCallback>{});
        // Adding may have reallocated the vector, so the old iterator cannot be used.
        found = std::prev(queue.end());
    }
    found->second.push_back(std::move(action));
}

std::shared_ptr<engine::SpriteAtlas> SpriteAtlasBundleLoader::LoadFromBundle(const std::string& tag) const
{
    if (m_assetBundleManager == nullptr)
    {
        return nullptr;
    }
    // Only the bundle name is lowered; the atlas inside is looked up by the tag as given. A bundle
    // that is not there returns null without an error, since a download may follow.
    LoadedAssetBundle* bundle = m_assetBundleManager->LoadAssetBundle(Lower(tag));
    if (bundle == nullptr || bundle->assetBundle == nullptr || !bundle->assetBundle->IsLoaded())
    {
        return nullptr;
    }
    std::string error;
    std::optional<std::string> text = bundle->assetBundle->LoadText(tag, &error);
    // Both steps write to the same error text, and parsing is skipped when there is no text, so
    // the log below can name the step that failed.
    std::shared_ptr<engine::SpriteAtlas> atlas = text ? engine::SpriteAtlas::Read(*text, &error) : nullptr;
    if (atlas == nullptr)
    {
        Debug::LogError("[SpriteAtlasBundleLoader] No atlas [" + tag + "] in its bundle: " + error);
    }
    return atlas;
}

void SpriteAtlasBundleLoader::Download(const std::string& tag, const AtlasCallback& action)
{
    Debug::Log("Downloading atlas [" + tag + "]");
    // For the tag "UI_Main" the operation is named "UI_MainBundle" and fetches the single file
    // "ui_main".
    std::shared_ptr<AssetBundleDownloader::DownloadingOperation> operation =
        m_assetBundleManager->Downloader->DownloadFiles(tag + "Bundle", {Lower(tag)});
    // Tag and action are captured by value because the handler can run long after this call's
    // references have ended. If the downloaded bundle yields no atlas, the requester is still
    // answered, with null, and nothing is cached, so a later request tries again.
    auto onComplete = [this, tag, action] {
        std::shared_ptr<engine::SpriteAtlas> atlas = LoadFromBundle(tag);
        if (atlas != nullptr)
        {
            Debug::Log("Downloaded atlas [" + tag + "]");
            AddSpriteAtlas(tag, atlas);
        }
        action(atlas);
    };
    auto onFailed = [action] { action(nullptr); };
    using States = AssetBundleDownloader::DownloadingOperation::States;
    // A download that ended before this call returned has no handlers left to call.
    if (operation->state == States::Complete)
    {
        onComplete();
        return;
    }
    if (operation->state == States::Failed)
    {
        onFailed();
        return;
    }
    // Every requester adds its own handlers, so one joining a running download is answered too.
    operation->onComplete.push_back(std::move(onComplete));
    operation->onFailed.push_back(std::move(onFailed));
}

IRemoteAssetSource* SpriteAtlasBundleLoader::Login() const
{
    if (m_assetBundleManager == nullptr || m_assetBundleManager->Downloader == nullptr)
    {
        return nullptr;
    }
    return m_assetBundleManager->Downloader->remoteAssets;
}

void SpriteAtlasBundleLoader::ListenForLogin()
{
    StopListeningForLogin();
    // Without a login source nothing is registered, and the request stays queued until OnLogin
    // next runs.
    if (IRemoteAssetSource* login = Login())
    {
        m_loginSource = login;
        m_loginListener = login->AddLoginListener([this] { OnLogin(); });
    }
}

void SpriteAtlasBundleLoader::StopListeningForLogin()
{
    // Removal goes to the source the id came from, not to whatever Login returns now. Both fields
    // are cleared afterwards, so a repeated call does nothing.
    if (m_loginSource != nullptr && m_loginListener)
    {
        m_loginSource->RemoveLoginListener(*m_loginListener);
    }
    m_loginSource = nullptr;
    m_loginListener.reset();
}

} // namespace Vantu
