/*
 * Parses decimal integers, measures time differences and takes absolute values, with defined
 * results at the edges of the integer ranges. ParseInt and ParseLong share one template that
 * trims, handles the sign and chooses between the two exceptions. LooksNumeric and ParseLong also
 * serve StringToEnum in the header, which uses the first to decide whether to run the second. No
 * state is kept between calls.
 */
#include "framework/utilities/JavaCompatibility.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace TamselWorld
{

namespace
{

std::string_view TrimWhiteSpace(std::string_view text)
{
    constexpr std::string_view WHITE_SPACE = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos)
    {
        return {};
    }
    return text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1);
}

template <typename T>
T ParseSigned(std::string_view text)
{
    std::string_view digits = TrimWhiteSpace(text);
    // from_chars takes '-' but not '+'; a lone sign or a second sign stays malformed.
    const bool plus = !digits.empty() && digits.front() == '+';
    if (plus)
    {
        digits.remove_prefix(1);
    }
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Tested before the trailing-text check, so "99999999999x" read as 32 bits reports out of
    // range, not malformed.
    if (error == std::errc::result_out_of_range)
    {
        throw std::out_of_range("Number out of range: '" + std::string(text) + "'");
    }
    // With the plus removed, "+-5" would reach from_chars as "-5" and parse, so the second sign is
    // caught here.
    const bool secondSign = plus && !digits.empty() && digits.front() == '-';
    // from_chars stops at the first character it cannot use: "12a" yields 12 without an error, and
    // only end shows the leftover.
    if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty() || secondSign)
    {
        throw std::invalid_argument("Not a number: '" + std::string(text) + "'");
    }
    return value;
}

int32_t SaturateToInt32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
    {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min())
    {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

template <typename T>
T WrappingAbs(T value)
{
    using Unsigned = std::make_unsigned_t<T>;
    // Negating as unsigned avoids signed overflow: the int32_t -2147483648 becomes 2147483648 and
    // converts back to -2147483648.
    return value < 0 ? static_cast<T>(Unsigned{0} - static_cast<Unsigned>(value)) : value;
}

} // namespace

std::vector<uint8_t> JavaCompatibility::StringToBytesUTF8(std::string_view text)
{
    return {text.begin(), text.end()};
}

int32_t JavaCompatibility::ParseInt(std::string_view text)
{
    return ParseSigned<int32_t>(text);
}

double JavaCompatibility::Exp(double value)
{
    return std::exp(value);
}

int32_t JavaCompatibility::TimeDifferenceSeconds(Vantu::DateTime a, Vantu::DateTime b)
{
    return SaturateToInt32(std::chrono::duration_cast<std::chrono::seconds>(b - a).count());
}

int32_t JavaCompatibility::TimeDifferenceMinutes(Vantu::DateTime a, Vantu::DateTime b)
{
    // Works on the saturated seconds, so the result stays within 35791394 either way; -90 seconds
    // gives -1.
    return TimeDifferenceSeconds(a, b) / 60;
}

int32_t JavaCompatibility::Abs(int32_t value)
{
    return WrappingAbs(value);
}

int64_t JavaCompatibility::Abs(int64_t value)
{
    return WrappingAbs(value);
}

bool JavaCompatibility::LooksNumeric(std::string_view text)
{
    const std::string_view trimmed = TrimWhiteSpace(text);
    if (trimmed.empty())
    {
        return false;
    }
    const char first = trimmed.front();
    // Only the first character decides, so "3D" counts as numeric and ParseLong then throws
    // instead of names being compared.
    return first == '+' || first == '-' || (first >= '0' && first <= '9');
}

int64_t JavaCompatibility::ParseLong(std::string_view text)
{
    return ParseSigned<int64_t>(text);
}

} // namespace TamselWorld
