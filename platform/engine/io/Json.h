#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine
{

/// Text-level JSON helpers over nlohmann-json that never throw.
class Json
{
public:
    /// The deepest nesting of arrays and objects a document may have; deeper ones are refused.
    static constexpr std::size_t MAX_DEPTH = 64;

    /// The parsed document; nullopt (with the parser's reason in `error`) for empty or malformed
    /// text, and for text nested deeper than MAX_DEPTH (also logged as an error). Every JSON reader of
    /// the engine and the game parses through here. Warning: the reason quotes the text near the
    /// fault, so it must not be logged for secrets.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);
    /// The document as text: compact with `indent` -1, else pretty with that many spaces. Strings
    /// that are not valid UTF-8 have their bad bytes replaced with U+FFFD instead of failing.
    static std::string Dump(const nlohmann::json& json, int indent = -1);
    /// Whether two member or enumeration names are equal ignoring ASCII case.
    static bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);
};

} // namespace engine
