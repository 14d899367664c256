#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteAtlasManager.h"
#include "framework/assets/IAssetHandler.h"

namespace Vantu
{

class IRemoteAssetSource;

/// Answers the engine's late-bound atlas requests from asset bundles: the atlas tagged "UI_Main"
/// comes from the bundle "ui_main", cached, shipped or downloaded (after a login; requests that need
/// a download wait in a queue for the end of the next login attempt). Answered atlases stay cached
/// for the run. Started once per run by the asset-bundle manager; its reset leaves it as it is.
class SpriteAtlasBundleLoader : public engine::Asset, public IAssetHandler
{
public:
    using AtlasCallback = engine::SpriteAtlasManager::AtlasCallback;

    /// One cached atlas under its tag.
    class SpriteAtlasContainer
    {
    public:
        SpriteAtlasContainer(std::string name, std::shared_ptr<engine::SpriteAtlas> atlas);

        std::string Name;
        std::shared_ptr<engine::SpriteAtlas> SpriteAtlas;
        /// The texture of the atlas's first sprite, as it was when the entry was made.
        std::shared_ptr<engine::Texture2D> SpriteAtlasTexture;
    };

    /// Listens for atlas requests; those of the first frame wait for the next one.
    void Init(AssetBundleManager& assetBundleManager) override;
    /// Waits one frame, then enables the answers and works off the queue.
    engine::Routine WaitToLoad();
    /// Answers from the cache, a loaded bundle or a download, or queues the request.
    void OnAtlasRequested(const std::string& tag, AtlasCallback action);
    /// The end of a login attempt: works off the queue. Requests that still need a login wait for
    /// the next one.
    void OnLogin();
    /// The first cached entry of exactly that tag, or null.
    SpriteAtlasContainer* GetSpriteAtlasContainer(const std::string& tag);
    /// Caches the atlas under the tag, replacing the atlas of an entry already there.
    void AddSpriteAtlas(const std::string& tag, std::shared_ptr<engine::SpriteAtlas> atlas);
    /// The first sprite, in cache and atlas order, whose name begins with spriteName; null if none.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& spriteName) const;
    /// Drops the cached atlas of that tag and frees its texture.
    void RemoveSpriteAtlas(const std::string& tag);
    void PrinteDebugInfo() const;
    /// Stops listening for atlas requests and reads as not initialised.
    void Reset();
    /// The platform unloads the asset: it stops listening for logins.
    void OnDisable() override { StopListeningForLogin(); }

    bool IsInit() const { return m_isInit; }
    void SetIsInit(bool isInit) { m_isInit = isInit; }
    bool Enablecallbacks() const { return m_enableCallbacks; }
    void SetEnablecallbacks(bool enable) { m_enableCallbacks = enable; }
    /// The tags waiting, in the order they were first queued.
    std::vector<std::string> QueuedTags() const;
    const std::vector<SpriteAtlasContainer>& Cache() const { return m_spriteAtlases; }

private:
    using Queue = std::vector<std::pair<std::string, std::vector<AtlasCallback>>>;

    static void Enqueue(Queue& queue, const std::string& tag, AtlasCallback action);
    /// The atlas named tag from the bundle named tag in lower case; null when either is missing.
    std::shared_ptr<engine::SpriteAtlas> LoadFromBundle(const std::string& tag) const;
    void Download(const std::string& tag, const AtlasCallback& action);
    IRemoteAssetSource* Login() const;
    void ListenForLogin();
    void StopListeningForLogin();

    AssetBundleManager* m_assetBundleManager = nullptr;
    Queue atlasesRequestedQueue;
    /// Requests that arrived while the queue was worked off; they wait for the next login.
    Queue m_nextQueue;
    std::vector<SpriteAtlasContainer> m_spriteAtlases;
    bool m_isInit = false;
    bool m_enableCallbacks = false;
    bool processingAtlasRequestQueue = false;
    std::optional<int> m_requestListener;
    std::optional<int> m_loginListener;
    /// The login the listener is on.
    IRemoteAssetSource* m_loginSource = nullptr;
};

} // namespace Vantu
