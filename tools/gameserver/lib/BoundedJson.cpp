/*
 * Guards the JSON parser with a cheap scan of the raw text and narrows numbers to 32 bits. Parse
 * runs WithinDepth first, and both kinds of refusal come back as the same discarded value, without
 * an exception.
 */
#include "BoundedJson.h"

namespace gameserver
{

bool BoundedJson::WithinDepth(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text)
    {
        if (inString)
        {
            if (escaped)
            {
                // The character after a backslash is skipped whatever it is, so \" does not end
                // the string and brackets behind it are not counted.
                escaped = false;
            }
            else if (c == '\\')
            {
                escaped = true;
            }
            else if (c == '"')
            {
                inString = false;
            }
            continue;
        }
        if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            // With maxDepth 1, "[1]" passes, while the second bracket of "[[1]]" raises depth to 2
            // and is refused.
            if (++depth > maxDepth)
            {
                return false;
            }
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }
    return true;
}

std::optional<std::int32_t> BoundedJson::Int32(const nlohmann::json& value)
{
    // Unsigned values must be handled first: is_number_integer is true for them as well, and
    // reading 18446744073709551615 as int64 would give -1, which passes the range test.
    if (value.is_number_unsigned())
    {
        const auto number = value.get<std::uint64_t>();
        return number <= INT32_MAX ? std::optional(static_cast<std::int32_t>(number)) : std::nullopt;
    }
    if (value.is_number_integer())
    {
        const auto number = value.get<std::int64_t>();
        return number >= INT32_MIN && number <= INT32_MAX ? std::optional(static_cast<std::int32_t>(number))
                                                          : std::nullopt;
    }
    return std::nullopt;
}

nlohmann::json BoundedJson::Parse(std::string_view text, int maxDepth)
{
    if (!WithinDepth(text, maxDepth))
    {
        return nlohmann::json::value_t::discarded;
    }
    return nlohmann::json::parse(text, nullptr, false);
}

} // namespace gameserver
