/*
 * Converts one user's values between the typed map and JSON text. Reading sorts each member into a
 * type through ToValue and wraps what has no fitting type in KeptJsonValue; writing puts that
 * wrapped JSON back unchanged, so such members survive a load followed by a save.
 */
#include "framework/save/PrefsJson.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

namespace Vantu::IO
{

namespace
{
PrefsValue ToValue(const nlohmann::json& json)
{
    switch (json.type())
    {
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    {
        // Must come before the signed read: an unsigned value above 9223372036854775807 would wrap
        // to a negative number there.
        if (json.is_number_unsigned() &&
            json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        {
            return KeptJsonValue{json};
        }
        auto value = json.get<std::int64_t>();
        // The value alone picks the width: 2147483647 becomes a 32-bit integer, 2147483648 a
        // 64-bit one.
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        {
            return PrefsValue(static_cast<std::int32_t>(value));
        }
        return PrefsValue(value);
    }
    case nlohmann::json::value_t::number_float:
    {
        // Beyond float range the value would turn infinite, which JSON cannot carry back.
        double value = json.get<double>();
        if (std::abs(value) > std::numeric_limits<float>::max())
        {
            return KeptJsonValue{json};
        }
        return PrefsValue(static_cast<float>(value));
    }
    case nlohmann::json::value_t::string: return PrefsValue(json.get<std::string>());
    case nlohmann::json::value_t::null: return PrefsValue(std::string());
    default: return KeptJsonValue{json};
    }
}
} // namespace

std::string PrefsJson::ToJson(const PrefsValues& values)
{
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (const auto& entry : values)
    {
        std::visit(
            [&root, &entry](const auto& v) {
                // The wrapper struct has no conversion to JSON, so its inner value is assigned;
                // the other alternatives convert directly.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, KeptJsonValue>)
                {
                    root[entry.first] = v.json;
                }
                else
                {
                    root[entry.first] = v;
                }
            },
            entry.second);
    }
    // Replacing invalid UTF-8 keeps a bad string from failing the whole save.
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<PrefsValues> PrefsJson::FromJson(std::string_view text)
{
    // A text that does not parse becomes a JSON null here, which the object test below rejects
    // along with arrays and bare numbers.
    const nlohmann::json root = engine::Json::Parse(text).value_or(nlohmann::json());
    if (!root.is_object())
    {
        return std::nullopt;
    }
    PrefsValues values;
    for (const auto& [key, json] : root.items())
    {
        values.emplace(key, ToValue(json));
    }
    return values;
}

} // namespace Vantu::IO
