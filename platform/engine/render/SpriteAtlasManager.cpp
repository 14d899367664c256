/*
 * Passes atlas requests from those who need an atlas to registered listeners, which answer through
 * a callback. No atlas is cached here, so each request reaches the listeners again.
 */
#include "engine/render/SpriteAtlasManager.h"

#include <vector>

namespace engine
{

int SpriteAtlasManager::AddAtlasRequestedListener(RequestListener listener)
{
    const int id = m_nextId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void SpriteAtlasManager::RemoveAtlasRequestedListener(int id)
{
    m_listeners.erase(id);
}

bool SpriteAtlasManager::RequestAtlas(const std::string& tag, const AtlasCallback& callback)
{
    // A listener may add or remove listeners while it answers.
    std::vector<RequestListener> listeners;
    // Calling copies keeps the loop valid; a listener removed during the round is still called in
    // it, and one added waits for the next request.
    for (const auto& entry : m_listeners)
    {
        listeners.push_back(entry.second);
    }
    for (const RequestListener& listener : listeners)
    {
        listener(tag, callback);
    }
    return !listeners.empty();
}

void SpriteAtlasManager::RequestSprite(const std::string& tag, const std::string& spriteName,
                                       std::function<void(std::shared_ptr<Sprite>)> onSprite)
{
    // The callback owns the name and the handler, as the answer may come after this call returns.
    RequestAtlas(tag, [spriteName, onSprite = std::move(onSprite)](const std::shared_ptr<SpriteAtlas>& atlas) {
        if (std::shared_ptr<Sprite> sprite = atlas ? atlas->GetSprite(spriteName) : nullptr)
        {
            onSprite(std::move(sprite));
        }
    });
}

} // namespace engine
