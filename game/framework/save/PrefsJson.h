#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace Vantu::IO
{

/// A saved value of a kind the getters do not read (a boolean, an array, an object, a number beyond
/// 64-bit or float range), kept as it was read so that rewriting the file loses nothing.
struct KeptJsonValue
{
    nlohmann::json json;
    bool operator==(const KeptJsonValue&) const = default;
};

/// One saved value: a 32-bit integer, a 64-bit integer, a 32-bit float, a string or a kept value.
using PrefsValue = std::variant<std::int32_t, std::int64_t, float, std::string, KeptJsonValue>;
/// One user's saved values by key; the key order is the order of the file's members.
using PrefsValues = std::map<std::string, PrefsValue, std::less<>>;

/// The text form of a user's saved values: one JSON object of numbers and strings.
class PrefsJson
{
public:
    /// The values as a pretty-printed JSON object with "\n" line ends.
    static std::string ToJson(const PrefsValues& values);
    /// The values of a JSON object text. Integers that fit 32 bits read as 32-bit, other integers
    /// as 64-bit, fractions as floats, null as an empty string; members of other kinds are kept
    /// as they are (KeptJsonValue). Nothing when the text is not a JSON object;
    /// the text is never logged (it is the player's data).
    static std::optional<PrefsValues> FromJson(std::string_view text);
};

} // namespace Vantu::IO
