#include "engine/io/Json.h"

#include <algorithm>

#include "engine/io/JsonCodec.h"

namespace engine
{

std::optional<nlohmann::json> Json::Parse(std::string_view text, std::string* error)
{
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
    return path.empty() ? message : path + ": " + message;
}

} // namespace detail

} // namespace engine
