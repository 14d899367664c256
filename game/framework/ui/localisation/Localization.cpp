/*
 * Loads string tables and per-string layout factors from JSON and looks entries up by ids whose
 * parts are separated by slashes. Both lookups walk the nested objects through ForEachSegment, one
 * segment per level. Strings and groups come back as pointers into the table, so they are valid
 * only while it lives, whereas parameters are returned by value.
 */
#include "framework/ui/localisation/Localization.h"

#include <fmt/format.h>

#include "engine/io/Json.h"
#include "framework/kernel/Debug.h"

namespace Vantu::UI
{

namespace
{

// Calls visit with each segment and whether it is the last, until visit returns false. "menu/ok"
// gives "menu" (false) and then "ok" (true). An id without a slash is one last segment, and a
// trailing slash adds an empty last one.
template <typename F>
void ForEachSegment(std::string_view id, F&& visit)
{
    std::size_t start = 0;
    while (true)
    {
        const std::size_t slash = id.find('/', start);
        const bool last = slash == std::string_view::npos;
        if (!visit(id.substr(start, last ? std::string_view::npos : slash - start), last) || last)
        {
            return;
        }
        start = slash + 1;
    }
}

const nlohmann::json* Member(const nlohmann::json& group, std::string_view name)
{
    // On a json value that is no object, find returns end, so the result is null.
    auto found = group.find(name);
    return found == group.end() ? nullptr : &*found;
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

std::unique_ptr<Localization> Localization::FromJson(std::string_view text, std::string* error)
{
    std::optional<nlohmann::json> json = engine::Json::Parse(text, error);
    if (!json)
    {
        return nullptr;
    }
    // Only the "strings" object is required; a missing or non-string name or timestamp leaves that
    // field at its default.
    const nlohmann::json* strings = json->is_object() ? Member(*json, "strings") : nullptr;
    if (strings == nullptr || !strings->is_object())
    {
        if (error != nullptr)
        {
            *error = "the table has no \"strings\" object";
        }
        return nullptr;
    }
    auto table = std::make_unique<Localization>();
    if (const nlohmann::json* name = Member(*json, "name"); name != nullptr && name->is_string())
    {
        table->m_name = name->get<std::string>();
    }
    if (const nlohmann::json* timestamp = Member(*json, "timestamp"); timestamp != nullptr && timestamp->is_string())
    {
        table->m_timestamp = timestamp->get<std::string>();
    }
    table->m_strings = *strings;
    return table;
}

// Returns null when a segment is missing or the last one is not a string. A middle segment that
// names a non-object leaves group as it is: with "menu/title/ok" and a string at "title", "ok" is
// looked up in "menu".
const std::string* Localization::GetString(std::string_view id) const
{
    const nlohmann::json* group = &m_strings;
    const std::string* result = nullptr;
    ForEachSegment(id, [&](std::string_view segment, bool last) {
        const nlohmann::json* member = Member(*group, segment);
        if (member == nullptr)
        {
            return false;
        }
        if (last)
        {
            result = member->is_string() ? member->get_ptr<const std::string*>() : nullptr;
        }
        else if (member->is_object())
        {
            group = member;
        }
        return true;
    });
    return result;
}

const nlohmann::json* Localization::FindGroup(std::string_view id) const
{
    // A blank id stands for the root group, which no segment could name.
    if (IsBlank(id))
    {
        return &m_strings;
    }
    const nlohmann::json* group = &m_strings;
    const nlohmann::json* result = nullptr;
    ForEachSegment(id, [&](std::string_view segment, bool last) {
        const nlohmann::json* member = Member(*group, segment);
        if (member == nullptr)
        {
            return false;
        }
        if (last)
        {
            // The last segment must be an object; a string there gives null, the reverse of
            // GetString.
            result = member->is_object() ? member : nullptr;
        }
        else if (member->is_object())
        {
            group = member;
        }
        return true;
    });
    return result;
}

std::unique_ptr<LocalizationMeta> LocalizationMeta::FromJson(std::string_view text, std::string* error)
{
    std::optional<nlohmann::json> json = engine::Json::Parse(text, error);
    if (!json)
    {
        return nullptr;
    }
    if (!json->is_object())
    {
        if (error != nullptr)
        {
            *error = "the parameter table is no object";
        }
        return nullptr;
    }
    auto meta = std::make_unique<LocalizationMeta>();
    meta->m_root = std::move(*json);
    return meta;
}

// An id that leads nowhere quietly gives the defaults, as not every string needs an entry. An
// entry of the wrong shape also gives the defaults but logs an error.
LocalizationMeta::Parameters LocalizationMeta::GetStringParameters(std::string_view id) const
{
    const nlohmann::json* group = &m_root;
    bool found = true;
    ForEachSegment(id, [&](std::string_view segment, bool) {
        // The last segment may be any kind of value here, so the object check happens again inside
        // the try block.
        const nlohmann::json* member = group->is_object() ? Member(*group, segment) : nullptr;
        if (member == nullptr)
        {
            found = false;
            return false;
        }
        group = member;
        return true;
    });
    if (!found)
    {
        return Parameters::Default();
    }

    Parameters parameters;
    try
    {
        if (!group->is_object())
        {
            throw std::invalid_argument("not a group of parameters");
        }
        if (const nlohmann::json* size = Member(*group, "characterSizeFactor"))
        {
            // get throws on a value that can't convert, such as a string; the catch below handles
            // that together with the exception thrown above.
            parameters.characterSizeFactor = size->get<float>();
        }
        if (const nlohmann::json* spacing = Member(*group, "lineSpacingFactor"))
        {
            parameters.lineSpacingFactor = spacing->get<float>();
        }
    }
    catch (const std::exception& exception)
    {
        Debug::LogError(
            fmt::format("Could not parse localization string parameters for {0}\n{1}\n", id, exception.what()));
        // Returns fresh defaults instead of parameters, so a good size factor is not kept when the
        // spacing factor fails.
        return Parameters::Default();
    }
    return parameters;
}

} // namespace Vantu::UI
