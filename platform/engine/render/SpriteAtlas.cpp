/*
 * Converts sprite atlases between their JSON text and live sprites that share one texture. Reading
 * goes from the cheap checks to the costly ones: document fields, PNG header, pixel decoding, then
 * each sprite record against the decoded size. One failure at any stage discards the whole atlas,
 * so callers get a complete one or null. Writing emits the same fields in the same element order,
 * which the two directions must keep in step.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/io/Base64.h"
#include "engine/io/Json.h"

namespace engine
{
namespace
{

constexpr std::array<std::uint8_t, 8> PNG_SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The caller must make sure that four bytes exist from this offset. Each byte is widened before
// its shift, so a high top byte cannot overflow a signed int.
std::uint32_t ReadBigEndian(const Bytes& bytes, std::size_t at)
{
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

/// Whether the bytes start as a PNG whose header declares a size the atlas may have, so that a
/// forged header never makes the decoder allocate gigabytes.
bool IsAcceptablePng(const Bytes& bytes)
{
    // Signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24 || !std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), bytes.begin()))
    {
        return false;
    }
    // The width follows 8 signature bytes, 4 length bytes and 4 type bytes, hence offset 16; the
    // height ends at byte 24, the minimum length checked above.
    const std::uint32_t width = ReadBigEndian(bytes, 16);
    const std::uint32_t height = ReadBigEndian(bytes, 20);
    return width > 0 && height > 0 && width <= SpriteAtlas::MAX_TEXTURE_SIZE && height <= SpriteAtlas::MAX_TEXTURE_SIZE;
}

// Demands the exact element count and finite numbers, because At reads elements without checks of
// its own.
bool IsNumberArray(const nlohmann::json& value, std::size_t size)
{
    if (!value.is_array() || value.size() != size)
    {
        return false;
    }
    for (const nlohmann::json& element : value)
    {
        if (!element.is_number() || !std::isfinite(element.get<double>()))
        {
            return false;
        }
    }
    return true;
}

float At(const nlohmann::json& array, std::size_t index)
{
    return array[index].get<float>();
}

/// The entry of one sprite record; nothing when the record is malformed or leaves the texture.
std::optional<SpriteAtlasEntry> ReadEntry(const nlohmann::json& record, int width, int height)
{
    // The order matters: indexing a const JSON object with an absent key is undefined, so each
    // contains test must come before its lookup.
    if (!record.is_object() || !record.contains("name") || !record["name"].is_string() || !record.contains("rect") ||
        !IsNumberArray(record["rect"], 4))
    {
        return std::nullopt;
    }
    SpriteAtlasEntry entry;
    entry.name = record["name"].get<std::string>();
    const nlohmann::json& rect = record["rect"];
    entry.rect = Rect(At(rect, 0), At(rect, 1), At(rect, 2), At(rect, 3));
    // A rect may touch the texture's edges but not cross them: on a 256 pixel wide texture, x 192
    // with width 64 passes and width 65 does not.
    if (entry.name.empty() || entry.rect.x < 0.0f || entry.rect.y < 0.0f || entry.rect.width <= 0.0f ||
        entry.rect.height <= 0.0f || entry.rect.XMax() > static_cast<float>(width) ||
        entry.rect.YMax() > static_cast<float>(height))
    {
        return std::nullopt;
    }
    // An absent pivot keeps the entry's centred default, while a malformed one refuses the record.
    // Its values may lie outside 0..1, which puts the pivot beyond the rect.
    if (record.contains("pivot"))
    {
        if (!IsNumberArray(record["pivot"], 2))
        {
            return std::nullopt;
        }
        entry.pivot = {At(record["pivot"], 0), At(record["pivot"], 1)};
    }
    if (record.contains("border"))
    {
        const nlohmann::json& border = record["border"];
        if (!IsNumberArray(border, 4))
        {
            return std::nullopt;
        }
        entry.border = {At(border, 0), At(border, 1), At(border, 2), At(border, 3)};
        // Opposite borders may meet but not overlap: on a rect 64 wide, left 32 and right 32 pass,
        // while 40 and 30 are refused.
        if (entry.border.x < 0.0f || entry.border.y < 0.0f || entry.border.z < 0.0f || entry.border.w < 0.0f ||
            entry.border.x + entry.border.z > entry.rect.width || entry.border.y + entry.border.w > entry.rect.height)
        {
            return std::nullopt;
        }
    }
    return entry;
}

// Returns null in each case so that Read can store the reason and leave in one statement; a caller
// that passed no error string just loses the reason.
std::shared_ptr<SpriteAtlas> Fail(std::string* error, std::string reason)
{
    if (error != nullptr)
    {
        *error = std::move(reason);
    }
    return nullptr;
}

} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Read(std::string_view text, std::string* error)
{
    std::string reason;
    std::optional<nlohmann::json> document = Json::Parse(text, &reason);
    if (!document || !document->is_object())
    {
        return Fail(error, "atlas is no JSON object: " + reason);
    }
    // The document is not const here, so looking up an absent key inserts a null value, which then
    // fails the type checks below. The references stay valid across these insertions because the
    // object is a map.
    const nlohmann::json& format = (*document)["format"];
    const nlohmann::json& name = (*document)["name"];
    const nlohmann::json& texture = (*document)["texture"];
    const nlohmann::json& sprites = (*document)["sprites"];
    const nlohmann::json& pixelsPerUnit = (*document)["pixelsPerUnit"];
    // Each type test stands before the get that relies on it, since get throws on a value of the
    // wrong type.
    if (!format.is_number_integer() || format.get<int>() != FORMAT || !name.is_string() || !texture.is_string() ||
        !sprites.is_array() || !pixelsPerUnit.is_number() || !(pixelsPerUnit.get<double>() > 0.0) ||
        !std::isfinite(pixelsPerUnit.get<double>()))
    {
        return Fail(error, "atlas of an unknown format");
    }
    std::optional<Bytes> png = Base64::Decode(texture.get<std::string>());
    // The header is checked before Decode so that an oversized image is turned away before its
    // pixels are unpacked.
    if (!png || !IsAcceptablePng(*png))
    {
        return Fail(error, "atlas texture is no PNG of an accepted size");
    }
    std::optional<PixelBuffer> pixels = PixelBuffer::Decode(*png, &reason);
    if (!pixels)
    {
        return Fail(error, "atlas texture does not decode: " + reason);
    }

    std::shared_ptr<SpriteAtlas> atlas(new SpriteAtlas(name.get<std::string>()));
    // The size is copied out first because the next statement moves the pixels into the texture.
    const int width = pixels->width;
    const int height = pixels->height;
    atlas->m_texture = std::make_shared<Texture2D>(atlas->GetName(), std::move(*pixels));
    std::set<std::string> names;
    for (const nlohmann::json& record : sprites)
    {
        std::optional<SpriteAtlasEntry> entry = ReadEntry(record, width, height);
        // The insert doubles as the duplicate test. As names grows by one per accepted record, its
        // size in the message is the zero-based index of the bad record: a fault in the third one
        // reports 2.
        if (!entry || !names.insert(entry->name).second)
        {
            return Fail(error, "atlas sprite " + std::to_string(names.size()) +
                                   " is malformed, outside the "
                                   "texture or repeated");
        }
        std::shared_ptr<Sprite> sprite =
            Sprite::Create(entry->name, atlas->m_texture, entry->rect, entry->pivot, pixelsPerUnit.get<float>());
        sprite->SetBorder(entry->border);
        atlas->m_sprites.push_back(std::move(sprite));
    }
    return atlas;
}

std::optional<std::string> SpriteAtlas::Write(const std::string& name, const PixelBuffer& texture,
                                              const std::vector<SpriteAtlasEntry>& sprites, float pixelsPerUnit)
{
    std::optional<std::vector<std::uint8_t>> png = texture.EncodePng();
    if (!png)
    {
        return std::nullopt;
    }
    nlohmann::json records = nlohmann::json::array();
    for (const SpriteAtlasEntry& entry : sprites)
    {
        // Nested lists whose items all pair a string with a value become JSON objects, while the
        // plain number lists become arrays. Their order must match the indices ReadEntry uses.
        records.push_back({{"name", entry.name},
                           {"rect", {entry.rect.x, entry.rect.y, entry.rect.width, entry.rect.height}},
                           {"pivot", {entry.pivot.x, entry.pivot.y}},
                           {"border", {entry.border.x, entry.border.y, entry.border.z, entry.border.w}}});
    }
    const nlohmann::json document{{"format", FORMAT},
                                  {"name", name},
                                  {"pixelsPerUnit", pixelsPerUnit},
                                  {"texture", Base64::Encode(*png)},
                                  {"sprites", std::move(records)}};
    return Json::Dump(document, 1);
}

// Scans in file order; Read refuses repeated names, so there is at most one match.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const
{
    for (const std::shared_ptr<Sprite>& sprite : m_sprites)
    {
        if (sprite->GetName() == name)
        {
            return sprite;
        }
    }
    return nullptr;
}

// Sprites already handed out hold their own reference to the texture, so they stay drawable and
// keep it in memory after this.
void SpriteAtlas::Unload()
{
    m_sprites.clear();
    m_texture.reset();
}

} // namespace engine
