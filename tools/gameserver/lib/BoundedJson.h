#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gameserver
{

/// JSON from outside the server (requests, stored rows, configuration, scripts): a text nested
/// deeper than MAX_DEPTH is refused before it is parsed, so no later copy or walk of it recurses
/// without bound.
class BoundedJson
{
public:
    static constexpr int MAX_DEPTH = 32;

    /// The value of the text; a discarded value for a text that is no JSON or is nested too deep.
    static nlohmann::json Parse(std::string_view text, int maxDepth = MAX_DEPTH);
    /// Whether no array or object of the text opens more than maxDepth levels deep (strings skipped).
    static bool WithinDepth(std::string_view text, int maxDepth);
    /// An integer of the client's 32-bit range; none for anything else (a larger number, a fraction,
    /// a text).
    static std::optional<std::int32_t> Int32(const nlohmann::json& value);
};

} // namespace gameserver
