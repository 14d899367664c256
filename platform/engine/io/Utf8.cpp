/*
 * Checks UTF-8 in one pass: the lead byte sets the sequence length and the second byte's range,
 * and later bytes need only be 80 to BF. Empty text is valid.
 */
#include "engine/io/Utf8.h"

#include <cstdint>

namespace engine
{

bool Utf8::IsValid(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size)
    {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The second byte's range rules out overlong forms, surrogates and values beyond U+10FFFF.
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        // C0 and C1 could only start overlong forms, so they fall through to the rejection.
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            // E0 9F BF would be U+07FF, which fits two bytes; ED A0 80 would be the surrogate
            // U+D800.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            // F4 90 80 80 would be U+110000.
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
        {
            return false;
        }
        // The length test comes first and keeps the reads below inside the text.
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
        {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k)
        {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
            {
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace engine
