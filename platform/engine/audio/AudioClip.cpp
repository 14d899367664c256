/*
 * Turns WAV bytes into mono float clips at the mixer's rate, and writes float samples back out as
 * 16-bit WAV bytes. Loading checks the chunk lengths first, lets SDL parse the stream, converts
 * the sound inside one work buffer and copies the floats into the clip; a failed step fills the
 * caller's error text and returns null. Encoding shares no state with loading and appends its
 * fields byte by byte, so the output doesn't depend on the host's byte order.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include <SDL.h>

namespace engine
{

namespace
{
// Whether every RIFF chunk lies inside the bytes: SDL sizes its buffers from the declared lengths, so
// a header that claims gigabytes would otherwise allocate them.
bool ChunksFit(std::span<const std::uint8_t> bytes)
{
    const auto read32 = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    };
    if (bytes.size() < 12)
    {
        return false;
    }
    std::size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        const std::uint64_t size = read32(at + 4);
        // The loop condition keeps at + 8 within the data, so the subtraction can't wrap below
        // zero.
        if (size > bytes.size() - at - 8)
        {
            return false;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes. A
        // missing final pad byte only puts at one past the end, which ends the loop.
        at += 8 + static_cast<std::size_t>(size) + static_cast<std::size_t>(size & 1u);
    }
    return true;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(std::string name, std::span<const std::uint8_t> bytes, std::string* error)
{
    auto fail = [error](const std::string& reason) -> std::shared_ptr<AudioClip> {
        if (error != nullptr)
        {
            *error = reason;
        }
        return nullptr;
    };
    // SDL takes the size as an int, so anything above INT32_MAX would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
    {
        return fail("empty or oversized WAV data");
    }
    if (!ChunksFit(bytes))
    {
        return fail("not a readable WAV: a chunk is longer than the data");
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr)
    {
        return fail(SDL_GetError());
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, on failure too; buffer has to go back through SDL_FreeWAV
    // on every later path.
    if (SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length) == nullptr)
    {
        return fail(std::string("not a readable WAV: ") + SDL_GetError());
    }
    SDL_AudioCVT convert{};
    if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, static_cast<int>(spec.freq), AUDIO_F32SYS, 1,
                          AUDIO_SAMPLE_RATE) < 0)
    {
        SDL_FreeWAV(buffer);
        return fail(std::string("unsupported WAV format: ") + SDL_GetError());
    }
    // SDL converts in place and may need len_mult times the source size on the way: 1000 bytes
    // with a len_mult of 4 take 4000.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(convert.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (convert.needed != 0 && SDL_ConvertAudio(&convert) < 0)
    {
        return fail(std::string("WAV conversion failed: ") + SDL_GetError());
    }
    const std::size_t converted = convert.needed != 0 ? static_cast<std::size_t>(convert.len_cvt) : length;
    if (converted < sizeof(float))
    {
        return fail("not a readable WAV: no samples");
    }
    std::vector<float> samples(converted / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    // Float WAVs can carry NaN or infinity, which would spoil every sum they are mixed into.
    for (float& sample : samples)
    {
        if (!std::isfinite(sample))
        {
            sample = 0.0f;
        }
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

namespace
{
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
    }
}

// Byte by byte: GCC 12 misreads a vector insert of a short list as an overflow.
void PutTag(std::vector<std::uint8_t>& out, std::string_view tag)
{
    for (char c : tag)
    {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}
} // namespace

std::vector<std::uint8_t> EncodeWav16(std::span<const float> samples, int sampleRate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8.
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutTag(out, "WAVEfmt ");
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2); // PCM
    PutLittleEndian(out, 1, 2); // mono
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    PutTag(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (float sample : samples)
    {
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

} // namespace engine
