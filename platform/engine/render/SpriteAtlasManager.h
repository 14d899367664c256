#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/EngineServer.h"
#include "engine/render/SpriteAtlas.h"

namespace engine
{

/// Late binding of sprite atlases that are not built in: a sprite naming such an atlas raises an
/// atlas request (the atlas's tag and a callback taking the atlas), and whoever delivers atlases
/// (bundles, downloads) answers it, now or later. Get it with `runtime.GetServer<SpriteAtlasManager>()`.
class SpriteAtlasManager : public EngineServer
{
public:
    /// Takes the atlas, or null when none could be had.
    using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
    using RequestListener = std::function<void(const std::string& tag, AtlasCallback callback)>;

    /// Adds a listener of atlas requests; the id removes it.
    int AddAtlasRequestedListener(RequestListener listener);
    void RemoveAtlasRequestedListener(int id);
    /// Raises an atlas request to every listener; with none, it goes unanswered and the answer is false.
    bool RequestAtlas(const std::string& tag, const AtlasCallback& callback);
    /// Requests the atlas and hands over its sprite of that name once the atlas arrives; an absent
    /// atlas or sprite is not handed over.
    void RequestSprite(const std::string& tag, const std::string& spriteName,
                       std::function<void(std::shared_ptr<Sprite>)> onSprite);

private:
    std::map<int, RequestListener> m_listeners;
    int m_nextId = 1;
};

} // namespace engine
