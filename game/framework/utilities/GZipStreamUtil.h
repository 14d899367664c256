#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Gzip (RFC 1952) compression of byte arrays.
class GZipStreamUtil
{
public:
    /// The bytes compressed as one gzip stream.
    static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);
    /// The decompressed bytes, inflated bufferSize bytes at a time (0 counts as 1); throws
    /// std::runtime_error on damaged or truncated data.
    static std::vector<uint8_t> Decompress(std::span<const uint8_t> bytes, std::size_t bufferSize = 64u * 1024u);
};
