#include "content/atlas/ArtSprites.h"

#include "content/atlas/UiAtlas.h"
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
    return found ? *found : assets.Create<ArtSprites>(ASSET_NAME);
}

void ArtSprites::Show(engine::SpriteRenderer& renderer, const std::string& name)
{
    Enqueue({engine::Ref<engine::SpriteRenderer>(&renderer), {}, name});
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
    m_waiting.push_back(std::move(waiting));
    Request();
}

void ArtSprites::Request()
{
    if (m_requested)
    {
        return;
    }
    m_requested = true;
    GetRuntime().GetServer<engine::SpriteAtlasManager>().RequestAtlas(
        UiAtlas::TAG, [self = engine::Ref<ArtSprites>(this)](std::shared_ptr<engine::SpriteAtlas> atlas) {
            ArtSprites* art = self.Get();
            if (art == nullptr || atlas == nullptr)
            {
                return;
            }
            art->m_atlas = std::move(atlas);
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
        return;
    }
    if (engine::Image* image = waiting.image.Get())
    {
        image->SetSprite(art);
    }
    engine::SpriteRenderer* renderer = waiting.renderer.Get();
    if (renderer == nullptr)
    {
        return;
    }
    const std::shared_ptr<engine::Sprite>& current = renderer->GetSprite();
    if (current == nullptr || current->GetSize().x <= 0.0f)
    {
        renderer->SetSprite(art);
        return;
    }
    const float worldWidth = current->GetSize().x / current->GetPixelsPerUnit();
    renderer->SetSprite(AtDensity(waiting.name, art->GetSize().x / worldWidth));
}

std::shared_ptr<engine::Sprite> ArtSprites::AtDensity(const std::string& name, float pixelsPerUnit)
{
    std::shared_ptr<engine::Sprite>& scaled = m_scaled[{name, pixelsPerUnit}];
    if (scaled == nullptr)
    {
        const std::shared_ptr<engine::Sprite> art = m_atlas->GetSprite(name);
        scaled = engine::Sprite::Create(name, art->GetTexture(), art->GetRect(), art->GetPivot(), pixelsPerUnit);
        scaled->SetBorder(art->GetBorder());
    }
    return scaled;
}
