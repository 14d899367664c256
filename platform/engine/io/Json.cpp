/*
 * Turns JSON text into a tree and back, reporting bad input through return values. Parse scans the
 * nesting first and only then runs the parser, catching its exceptions. The rest compares names
 * and builds the failure paths that JsonCodec reports.
 */
#include "engine/io/Json.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/JsonCodec.h"

namespace engine
{

namespace
{
// Counted on the text before parsing, since the parsed tree's copy, dump and destruction recurse once
// per level and a deep enough document would overflow the stack there.
bool NestsDeeperThan(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // inside strings stay uncounted.
            if (c == '\\')
            {
                ++i;
            }
            else if (c == '"')
            {
                inString = false;
            }
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > limit)
            {
                return true;
            }
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            // Mismatched brackets are left to the parser; the test above keeps the unsigned depth
            // from wrapping below zero.
            --depth;
        }
    }
    return false;
}
} // namespace

std::optional<nlohmann::json> Json::Parse(std::string_view text, std::string* error)
{
    if (NestsDeeperThan(text, MAX_DEPTH))
    {
        const std::string reason = "JSON nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
        Log::Error("[Json] Refused a document: " + reason);
        if (error != nullptr)
        {
            *error = reason;
        }
        return std::nullopt;
    }
    try
    {
        return nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::exception& exception)
    {
        if (error != nullptr)
        {
            *error = exception.what();
        }
        return std::nullopt;
    }
}

std::string Json::Dump(const nlohmann::json& json, int indent)
{
    return json.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Json::NamesEqualIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

namespace detail
{

// The path grows from the inside out: "type", then "[2]" gives "[2].type", then "items" gives
// "items[2].type". No dot goes before a bracket.
void JsonReadFailure::Prefix(std::string_view segment)
{
    if (path.empty() || path.front() == '[')
    {
        path = std::string(segment) + path;
    }
    else
    {
        path = std::string(segment) + "." + path;
    }
}

std::string JsonReadFailure::ToText() const
{
    // The path is empty when the document's root itself was of the wrong kind.
    return path.empty() ? message : path + ": " + message;
}

} // namespace detail

} // namespace engine
