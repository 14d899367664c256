/*
 * Compresses and inflates gzip data in memory through zlib. Each call sets up its own z_stream, so
 * nothing carries over to the next. Compress sizes its output up front and runs deflate once,
 * while Decompress loops over a fixed buffer because the inflated size is not known beforehand.
 * Once inflate is set up, Decompress records a failure and leaves the loop instead of returning,
 * so that inflateEnd still runs.
 */
#include "engine/io/Gzip.h"

#include <algorithm>
#include <limits>

#include <zlib.h>

namespace engine
{

namespace
{
// zlib's window bits for gzip framing rather than the zlib header.
constexpr int GZIP_WINDOW_BITS = 15 + 16;

std::optional<Bytes> Fail(std::string* error, std::string reason)
{
    if (error != nullptr)
    {
        *error = std::move(reason);
    }
    return std::nullopt;
}
} // namespace

Bytes Gzip::Compress(ByteSpan bytes, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, GZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    {
        return {};
    }
    Bytes output(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    // The bound makes one call enough.
    const int result = deflate(&stream, Z_FINISH);
    // The bound is an upper limit, so the output is cut to what deflate really wrote.
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? output : Bytes{};
}

std::optional<Bytes> Gzip::Decompress(ByteSpan gzip, std::string* error, std::size_t maxOutput, std::size_t chunkSize)
{
    // avail_in is a uInt, and a larger size would not fit in it.
    if (gzip.size() > std::numeric_limits<uInt>::max())
    {
        return Fail(error, "gzip input too large");
    }
    z_stream stream{};
    if (inflateInit2(&stream, GZIP_WINDOW_BITS) != Z_OK)
    {
        return Fail(error, "cannot initialise zlib");
    }
    stream.next_in = const_cast<Bytef*>(gzip.data());
    stream.avail_in = static_cast<uInt>(gzip.size());
    Bytes output;
    // An empty buffer would leave inflate no room to make progress, and the upper limit makes the
    // size fit avail_out.
    Bytes buffer(std::clamp<std::size_t>(chunkSize, 1, std::numeric_limits<uInt>::max()));
    std::optional<std::string> failure;
    if (gzip.empty())
    {
        failure = "gzip data is empty";
    }
    while (!failure)
    {
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = buffer.size() - stream.avail_out;
        // Checked before appending, so the output never grows past the limit. With a limit of 100,
        // 64 bytes held and 64 more produced, the sum of 128 fails and nothing is added.
        if (output.size() + produced > maxOutput)
        {
            failure = "gzip data inflates beyond " + std::to_string(maxOutput) + " bytes";
            break;
        }
        output.insert(output.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(produced));
        if (result == Z_STREAM_END)
        {
            // Input left over is taken as another member. The reset below keeps next_in and
            // avail_in, so the next round reads on right behind the finished member.
            if (stream.avail_in == 0)
            {
                break;
            }
            // Concatenated members form one stream (RFC 1952, 2.2).
            if (inflateReset(&stream) != Z_OK)
            {
                failure = "cannot reset zlib";
            }
            continue;
        }
        // The output buffer is fresh in each round, so Z_BUF_ERROR with no input left means that
        // the data stopped before the end of the member.
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
        {
            failure = "gzip data is truncated";
        }
        else if (result != Z_OK)
        {
            failure = std::string("gzip data is damaged: ") + (stream.msg != nullptr ? stream.msg : "unknown error");
        }
    }
    inflateEnd(&stream);
    if (failure)
    {
        return Fail(error, *failure);
    }
    return output;
}

} // namespace engine
