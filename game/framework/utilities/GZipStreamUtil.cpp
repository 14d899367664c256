/*
 * Forwards both directions to engine::Gzip and turns a failed decompression, which arrives as an
 * empty result plus an error text, into an exception.
 */
#include "framework/utilities/GZipStreamUtil.h"

#include <stdexcept>
#include <string>

#include "engine/io/Gzip.h"

std::vector<uint8_t> GZipStreamUtil::Compress(std::span<const uint8_t> bytes)
{
    return engine::Gzip::Compress(bytes);
}

std::vector<uint8_t> GZipStreamUtil::Decompress(std::span<const uint8_t> bytes, std::size_t bufferSize)
{
    std::string error;
    auto decompressed = engine::Gzip::Decompress(bytes, &error, engine::Gzip::DEFAULT_MAX_OUTPUT, bufferSize);
    if (!decompressed)
    {
        throw std::runtime_error("Gzip data could not be read: " + error);
    }
    // Moves the buffer out, since returning *decompressed directly would copy it.
    return std::move(*decompressed);
}
