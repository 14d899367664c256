// Inflates arbitrary bytes as gzip; whatever inflates must compress and inflate back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/io/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<engine::Bytes> clear =
        engine::Gzip::Decompress(engine::ByteSpan(data, size), nullptr, 1u << 22);
    if (clear && engine::Gzip::Decompress(engine::Gzip::Compress(*clear), nullptr, 1u << 22) != clear)
    {
        std::abort();
    }
    return 0;
}
