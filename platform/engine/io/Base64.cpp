/*
 * Converts bytes to padded Base64 text and back. Encoding indexes the alphabet directly, while
 * decoding uses a reverse table built from it at compile time, in which negative entries mark
 * characters that carry no bits. Both directions work in groups of three bytes to four characters,
 * and only the last group may hold fewer bytes.
 */
#include "engine/io/Base64.h"

#include <array>

namespace engine
{

namespace
{
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t INVALID = -1;
constexpr std::int8_t PAD = -2;
constexpr std::int8_t SPACE = -3;

// The table has an entry for every unsigned char value, so Decode can look up any input byte, even
// one above 127, without a bounds check.
constexpr std::array<std::int8_t, 256> MakeDecodeTable()
{
    std::array<std::int8_t, 256> table{};
    table.fill(INVALID);
    for (int i = 0; i < 64; ++i)
    {
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
    }
    table['='] = PAD;
    for (char c : {' ', '\t', '\r', '\n'})
    {
        table[static_cast<unsigned char>(c)] = SPACE;
    }
    return table;
}
constexpr std::array<std::int8_t, 256> DECODE = MakeDecodeTable();
} // namespace

std::string Base64::Encode(ByteSpan bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
        {
            text += ALPHABET[(group >> shift) & 0x3F];
        }
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        // A single leftover byte 0x4D gives the group 0x4D0000, whose top two sextets, 19 and 16,
        // write "TQ==". With two leftover bytes the third sextet carries data too, and one "="
        // follows.
        const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text += ALPHABET[(group >> 18) & 0x3F];
        text += ALPHABET[(group >> 12) & 0x3F];
        text += rest == 2 ? ALPHABET[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}

std::optional<Bytes> Base64::Decode(std::string_view text)
{
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int count = 0;   // sextets in the current group
    int padding = 0; // "=" seen; only white space may follow the group they close
    for (char c : text)
    {
        const std::int8_t value = DECODE[static_cast<unsigned char>(c)];
        if (value == SPACE)
        {
            continue;
        }
        if (value == INVALID)
        {
            return std::nullopt;
        }
        if (value == PAD)
        {
            // Padding may stand only in the last one or two places of a group.
            if (count < 2 || padding == 2 || count + padding == 4)
            {
                return std::nullopt;
            }
            ++padding;
            if (count + padding == 4)
            {
                // Two sextets hold 12 bits, so four lie below the byte; three hold 18, so ten lie
                // below the first one. For "TQ==" the group is 19 * 64 + 16 = 1232, and 1232 >> 4
                // gives 0x4D.
                bytes.push_back(static_cast<std::uint8_t>(group >> (count == 2 ? 4 : 10)));
                if (count == 3)
                {
                    bytes.push_back(static_cast<std::uint8_t>(group >> 2));
                }
            }
            continue;
        }
        if (padding > 0)
        {
            return std::nullopt;
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++count == 4)
        {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    // A padded end leaves count at 2 or 3, and the sum of 4 accepts it. Text that stops inside a
    // group, such as "TQ" or "TQ=", fails here; empty text passes and gives no bytes.
    if (count != 0 && count + padding != 4)
    {
        return std::nullopt;
    }
    return bytes;
}

} // namespace engine
