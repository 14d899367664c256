// Reads arbitrary text as a sprite atlas file; whatever is accepted must hand out sprites that lie
// on its texture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/render/SpriteAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto atlas = engine::SpriteAtlas::Read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!atlas)
    {
        return 0;
    }
    for (const auto& sprite : atlas->GetSprites())
    {
        if (atlas->GetSprite(sprite->GetName()) != sprite ||
            sprite->GetRect().XMax() > atlas->GetTexture()->GetWidth() ||
            sprite->GetRect().YMax() > atlas->GetTexture()->GetHeight())
        {
            std::abort();
        }
        (void)sprite->GetUvRect();
    }
    return 0;
}
