/*
 * Puts the drawn sprites on renderers and images by name, whether or not the atlas has arrived
 * yet. Until it has, each request waits in a list and triggers the atlas request; the delivery
 * stores the atlas and then serves the list in order, and later requests are applied at once.
 * Renderers get a copy of the sprite whose density fits a width in world units, cached by name and
 * density.
 */
#include "content/atlas/ArtSprites.h"

#include <algorithm>

#include "content/atlas/UIAtlas.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteAtlasManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace
{
constexpr const char* ASSET_NAME = "ArtSprites";
}

ArtSprites& ArtSprites::Of(engine::Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    ArtSprites* found = assets.Find<ArtSprites>(ASSET_NAME);
    // Created on first use, so all callers of one runtime share the same waiting list and atlas.
    return found ? *found : assets.Create<ArtSprites>(ASSET_NAME);
}

void ArtSprites::Show(engine::SpriteRenderer& renderer, const std::string& name, float worldWidth)
{
    Enqueue({engine::Ref<engine::SpriteRenderer>(&renderer), {}, name, worldWidth});
}

void ArtSprites::Show(engine::Image& image, const std::string& name)
{
    Enqueue({{}, engine::Ref<engine::Image>(&image), name});
}

void ArtSprites::Enqueue(Waiting waiting)
{
    if (m_atlas)
    {
        Apply(waiting);
        return;
    }
    // Unanswered (no atlas in this run), the list would grow with every ball spawned: the entries of
    // destroyed objects go whenever it has doubled.
    if (m_waiting.size() >= m_pruneAt)
    {
        // An entry has only one target set, so it is dropped when neither is alive. If 100
        // survive, the next sweep comes at 200; the floor of 64 avoids sweeping short lists.
        std::erase_if(m_waiting, [](const Waiting& entry) { return !entry.renderer && !entry.image; });
        m_pruneAt = std::max<std::size_t>(64, m_waiting.size() * 2);
    }
    // Queued before the request, so an answer given during that call would already find this
    // entry.
    m_waiting.push_back(std::move(waiting));
    Request();
}

std::shared_ptr<engine::Sprite> ArtSprites::Find(const std::string& name) const
{
    // Null until the atlas has arrived; asking here does not request it.
    return m_atlas ? m_atlas->GetSprite(name) : nullptr;
}

void ArtSprites::Request()
{
    if (m_requested)
    {
        return;
    }
    // Asked before anyone delivers atlases (early in the boot), it is asked again at the next use.
    m_requested = GetRuntime().GetServer<engine::SpriteAtlasManager>().RequestAtlas(
        UIAtlas::TAG, [self = engine::Ref<ArtSprites>(this)](std::shared_ptr<engine::SpriteAtlas> atlas) {
            // The callback holds only a Ref, so an answer that comes after this asset is gone is
            // ignored.
            ArtSprites* art = self.Get();
            if (art == nullptr || atlas == nullptr)
            {
                return;
            }
            art->m_atlas = std::move(atlas);
            // The list is emptied before it is served, and the atlas is already set, so a Show
            // made meanwhile is applied directly and leaves this loop undisturbed.
            for (const Waiting& waiting : std::exchange(art->m_waiting, {}))
            {
                art->Apply(waiting);
            }
        });
}

void ArtSprites::Apply(const Waiting& waiting)
{
    std::shared_ptr<engine::Sprite> art = m_atlas->GetSprite(waiting.name);
    if (art == nullptr)
    {
        // An unknown name leaves the target as it was, and an image is not enabled.
        return;
    }
    if (engine::Image* image = waiting.image.Get())
    {
        image->SetSprite(art);
        image->SetEnabled(true);
    }
    engine::SpriteRenderer* renderer = waiting.renderer.Get();
    if (renderer == nullptr)
    {
        return;
    }
    float worldWidth = waiting.worldWidth;
    const std::shared_ptr<engine::Sprite>& current = renderer->GetSprite();
    if (worldWidth <= 0.0f && current != nullptr && current->GetSize().x > 0.0f)
    {
        // With no width given, the new sprite takes over the width of the current one: 100 pixels
        // at 50 per unit are 2 units, so art 128 pixels wide gets a density of 64. With no current
        // sprite either, the art keeps its own density.
        worldWidth = current->GetSize().x / current->GetPixelsPerUnit();
    }
    renderer->SetSprite(worldWidth > 0.0f ? AtDensity(waiting.name, art->GetSize().x / worldWidth) : art);
}

std::shared_ptr<engine::Sprite> ArtSprites::AtDensity(const std::string& name, float pixelsPerUnit)
{
    // Creates an empty slot when the pair is new. The name has to exist in the atlas, which Apply
    // has checked before calling.
    std::shared_ptr<engine::Sprite>& scaled = m_scaled[{name, pixelsPerUnit}];
    if (scaled == nullptr)
    {
        const std::shared_ptr<engine::Sprite> art = m_atlas->GetSprite(name);
        scaled = engine::Sprite::Create(name, art->GetTexture(), art->GetRect(), art->GetPivot(), pixelsPerUnit);
        // Create is not given the border, so it is carried over separately.
        scaled->SetBorder(art->GetBorder());
    }
    return scaled;
}
