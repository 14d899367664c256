#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector4.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Sprite.h"

namespace engine
{

/// One sprite of an atlas file: its name and where it lies on the atlas texture.
struct SpriteAtlasEntry
{
    std::string name;
    /// Pixels, y up from the texture's bottom-left.
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    /// Nine-slice borders in pixels (left, bottom, right, top).
    Vector4 border;
};

/// Named sprites packed on one texture, as bundles carry them. The file is a JSON text
/// {"format", "name", "pixelsPerUnit", "texture": base64 PNG, "sprites": [{"name", "rect": [x, y, w, h],
/// "pivot": [x, y], "border": [l, b, r, t]}]}.
class SpriteAtlas : public Object
{
public:
    static constexpr int FORMAT = 1;
    /// Larger textures are refused before they are decoded.
    static constexpr int MAX_TEXTURE_SIZE = 4096;

    /// Reads an atlas file; null, with the reason in error, when it is malformed, its texture is no
    /// PNG or too large, or a sprite lies outside the texture or repeats a name.
    static std::shared_ptr<SpriteAtlas> Read(std::string_view text, std::string* error = nullptr);
    /// Writes an atlas file of the texture and its sprites; nothing when the texture cannot be encoded.
    static std::optional<std::string> Write(const std::string& name, const PixelBuffer& texture,
                                            const std::vector<SpriteAtlasEntry>& sprites, float pixelsPerUnit = 100.0f);

    int GetSpriteCount() const { return static_cast<int>(m_sprites.size()); }
    /// Every sprite, in the file's order.
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return m_sprites; }
    /// The sprite of exactly that name, or null.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    const std::shared_ptr<Texture2D>& GetTexture() const { return m_texture; }
    /// Drops the sprites and the texture; the atlas reads as empty afterwards.
    void Unload();

private:
    explicit SpriteAtlas(std::string name) : Object(std::move(name)) {}

    std::shared_ptr<Texture2D> m_texture;
    std::vector<std::shared_ptr<Sprite>> m_sprites;
};

} // namespace engine
