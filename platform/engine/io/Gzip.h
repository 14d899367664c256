#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/io/Bytes.h"

namespace engine
{

/// Gzip (RFC 1952) compression through zlib. Stateless; safe from any thread.
class Gzip
{
public:
    /// Refuse to inflate beyond this many bytes: a tiny damaged or hostile input can claim gigabytes.
    static constexpr std::size_t DEFAULT_MAX_OUTPUT = 256u * 1024u * 1024u;
    static constexpr std::size_t DEFAULT_CHUNK = 64u * 1024u;

    /// One gzip member holding the bytes; `level` is zlib's 0 (store) to 9 (best), -1 its default.
    /// Warning: a level outside that range gives no bytes at all.
    static Bytes Compress(ByteSpan bytes, int level = -1);
    /// The bytes of one or more concatenated gzip members. Fails on damaged or truncated data,
    /// trailing bytes that are not a member, or output beyond `maxOutput`. Inflates `chunkSize`
    /// bytes at a time (0 counts as 1).
    static std::optional<Bytes> Decompress(ByteSpan gzip, std::string* error = nullptr,
                                           std::size_t maxOutput = DEFAULT_MAX_OUTPUT,
                                           std::size_t chunkSize = DEFAULT_CHUNK);
};

} // namespace engine
