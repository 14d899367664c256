/*
 * Moves images between files or encoded bytes and a tightly packed RGBA buffer, using SDL surfaces
 * as the go-between. Loading and decoding both pass through FromSurface, which owns the conversion
 * to four bytes per pixel. Saving and encoding wrap the buffer's own memory in a temporary
 * surface, and encoding writes through a stream that grows a vector. Failures come back as an
 * empty optional or false; the file functions log the reason, Decode hands it to the caller.
 */
#include "engine/render/PixelBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine
{
namespace
{

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// Copies any surface into an RGBA buffer; nothing (with SDL's reason) when it cannot be converted.
std::optional<PixelBuffer> FromSurface(SDL_Surface& loaded, std::string& error)
{
    // RGBA32 names the byte order in memory, red first, whatever the machine's endianness, so the
    // bytes can be copied as they are.
    SurfacePtr converted(SDL_ConvertSurfaceFormat(&loaded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!converted)
    {
        error = SDL_GetError();
        return std::nullopt;
    }
    PixelBuffer buffer;
    buffer.width = converted->w;
    buffer.height = converted->h;
    // Widening the first factor makes the whole product use size_t instead of int.
    buffer.rgba.resize(static_cast<std::size_t>(buffer.width) * buffer.height * 4);
    for (int y = 0; y < buffer.height; ++y)
    {
        // Copied row by row because a surface's pitch may exceed width * 4; the padding must not
        // enter the packed buffer.
        std::memcpy(buffer.rgba.data() + static_cast<std::size_t>(y) * buffer.width * 4,
                    static_cast<const std::uint8_t*>(converted->pixels) +
                        static_cast<std::size_t>(y) * converted->pitch,
                    static_cast<std::size_t>(buffer.width) * 4);
    }
    return buffer;
}

// The surface borrows the buffer's pixels without copying, so the buffer must outlive it and not
// be resized meanwhile. SDL asks for a non-const pointer, hence the cast; the callers here only
// read from the surface to write a PNG.
SurfacePtr SurfaceOf(const PixelBuffer& buffer)
{
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(buffer.rgba.data()), buffer.width,
                                                         buffer.height, 32, buffer.width * 4, SDL_PIXELFORMAT_RGBA32),
                      SDL_FreeSurface);
}

/// A write-only stream appending to a byte vector (SDL has memory streams of a fixed size only).
SDL_RWops* VectorWriter(std::vector<std::uint8_t>& out)
{
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr)
    {
        return nullptr;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    // SDL's callbacks are plain functions and can't capture, so the vector travels in the stream's
    // user data. It must outlive the stream.
    stream->hidden.unknown.data1 = &out;
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto* bytes = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        // Only the position queries of an appending writer are answered.
        return offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END) ? static_cast<Sint64>(bytes->size())
                                                                               : -1;
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size * count);
        // SDL expects the number of objects written, not bytes.
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        // Frees only the stream; the vector belongs to the caller.
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

} // namespace

PixelBuffer PixelBuffer::Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    PixelBuffer buffer;
    // Negative sizes become 0, which gives an empty buffer instead of a huge allocation.
    buffer.width = std::max(width, 0);
    buffer.height = std::max(height, 0);
    buffer.rgba.resize(static_cast<std::size_t>(buffer.width) * buffer.height * 4);
    for (std::size_t i = 0; i < buffer.rgba.size(); i += 4)
    {
        buffer.rgba[i] = r;
        buffer.rgba[i + 1] = g;
        buffer.rgba[i + 2] = b;
        buffer.rgba[i + 3] = a;
    }
    return buffer;
}

std::optional<PixelBuffer> PixelBuffer::Load(const std::string& path)
{
    SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded)
    {
        Log::Error("Could not load image " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    std::string error;
    std::optional<PixelBuffer> buffer = FromSurface(*loaded, error);
    if (!buffer)
    {
        Log::Error("Could not convert image " + path + ": " + error);
    }
    return buffer;
}

std::optional<PixelBuffer> PixelBuffer::Decode(std::span<const std::uint8_t> bytes, std::string* error)
{
    std::string reason;
    std::optional<PixelBuffer> buffer;
    // SDL's memory stream takes its length as an int, so a longer span is refused before the cast.
    // The 1 passed to IMG_Load_RW makes it close the stream, whether loading succeeds or not.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
    {
        reason = "no image bytes";
    }
    else if (SurfacePtr loaded(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1),
                               SDL_FreeSurface);
             !loaded)
    {
        reason = IMG_GetError();
    }
    else
    {
        buffer = FromSurface(*loaded, reason);
    }
    if (!buffer && error != nullptr)
    {
        *error = reason;
    }
    return buffer;
}

bool PixelBuffer::SavePng(const std::string& path) const
{
    if (IsEmpty())
    {
        Log::Error("Could not save image " + path + ": the image is empty");
        return false;
    }
    SurfacePtr surface = SurfaceOf(*this);
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0)
    {
        Log::Error("Could not save image " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> PixelBuffer::EncodePng() const
{
    if (IsEmpty())
    {
        return std::nullopt;
    }
    SurfacePtr surface = SurfaceOf(*this);
    std::vector<std::uint8_t> bytes;
    // The stream is created only once the surface exists, so a failed surface leaves no stream to
    // free. The final 1 in the save call hands the stream over for closing, which runs the close
    // callback above.
    SDL_RWops* stream = surface ? VectorWriter(bytes) : nullptr;
    if (stream == nullptr || IMG_SavePNG_RW(surface.get(), stream, 1) != 0)
    {
        return std::nullopt;
    }
    return bytes;
}

std::uint32_t PixelBuffer::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
    {
        return 0;
    }
    // Rows lie top to bottom without padding: in a 10-wide image, pixel (3, 2) starts at byte (2 *
    // 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    // Red lands in the highest byte and alpha in the lowest: 255, 128, 0, 255 gives 0xFF8000FF.
    // The 0 returned outside the image equals a transparent black pixel, so callers can't tell the
    // two apart.
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) | (std::uint32_t{rgba[i + 2]} << 8) |
           std::uint32_t{rgba[i + 3]};
}

} // namespace engine
