#pragma once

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
    /// The parsed document; nullopt (with the parser's reason in `error`) for empty or malformed
    /// text. Warning: the reason quotes the text near the fault, so it must not be logged for secrets.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);
    /// The document as text: compact with `indent` -1, else pretty with that many spaces. Strings
    /// that are not valid UTF-8 have their bad bytes replaced with U+FFFD instead of failing.
    static std::string Dump(const nlohmann::json& json, int indent = -1);
    /// Whether two member or enumeration names are equal ignoring ASCII case.
    static bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);
};

} // namespace engine
