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

    /// Gives the renderer the art of that name at the world size of the sprite it has (or the art's
    /// own size when it has none).
    void Show(engine::SpriteRenderer& renderer, const std::string& name);
    /// Gives the image the art of that name.
    void Show(engine::Image& image, const std::string& name);
    /// True once the atlas has arrived.
    bool HasArt() const { return m_atlas != nullptr; }

private:
    struct Waiting
    {
        engine::Ref<engine::SpriteRenderer> renderer;
        engine::Ref<engine::Image> image;
        std::string name;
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
    std::map<std::pair<std::string, float>, std::shared_ptr<engine::Sprite>> m_scaled;
};
