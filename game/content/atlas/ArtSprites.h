#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteAtlas.h"

namespace engine
{
class Image;
class Runtime;
class SpriteRenderer;
} // namespace engine

/// Shows the drawn art of the UI atlas on board renderers and UI images. The atlas is requested once
/// a run; what asks before it arrives gets its sprite then, and without the atlas (tests, a missing
/// bundle) everything keeps the shape it was built with.
class ArtSprites final : public engine::Asset
{
public:
    /// The runtime's one instance, created at its first use.
    static ArtSprites& Of(engine::Runtime& runtime);

    /// Gives the renderer the art of that name, worldWidth units wide (0: as wide as the sprite it
    /// has, or the art's own size when it has none).
    void Show(engine::SpriteRenderer& renderer, const std::string& name, float worldWidth = 0.0f);
    /// Gives the image the art of that name and enables it (an image that waits for its art can be
    /// built disabled, so that it shows nothing without the atlas).
    void Show(engine::Image& image, const std::string& name);
    /// The art of that name once the atlas has arrived, else null.
    std::shared_ptr<engine::Sprite> Find(const std::string& name) const;

private:
    struct Waiting
    {
        engine::Ref<engine::SpriteRenderer> renderer;
        engine::Ref<engine::Image> image;
        std::string name;
        float worldWidth = 0.0f;
    };

    /// Applies at once when the atlas is here, else keeps it for the atlas's arrival.
    void Enqueue(Waiting waiting);
    void Request();
    void Apply(const Waiting& waiting);
    /// The art at that density, made once for every renderer that shows it.
    std::shared_ptr<engine::Sprite> AtDensity(const std::string& name, float pixelsPerUnit);

    std::shared_ptr<engine::SpriteAtlas> m_atlas;
    bool m_requested = false;
    std::vector<Waiting> m_waiting;
    /// The waiting list's size at which its destroyed entries are next dropped.
    std::size_t m_pruneAt = 64;
    std::map<std::pair<std::string, float>, std::shared_ptr<engine::Sprite>> m_scaled;
};
