#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Vantu::UI
{

/// One locale's string table: a name, a timestamp text and a root group whose members are texts or
/// nested groups; keys are '/'-separated paths through the groups.
class Localization
{
public:
    /// Reads a table; null (with the reader's message in error) when the text is no table.
    static std::unique_ptr<Localization> FromJson(std::string_view text, std::string* error = nullptr);

    const std::string& GetTableName() const { return m_name; }
    /// The timestamp as written; empty when the table has none.
    const std::string& Timestamp() const { return m_timestamp; }
    /// The text at the key; null when a segment is missing or the last one names a group. A text met
    /// before the last segment is stepped over (the walk stays in the current group).
    const std::string* GetString(std::string_view id) const;
    /// The group at the key (the root for an empty or blank key); null when it is no group.
    const nlohmann::json* FindGroup(std::string_view id) const;

private:
    std::string m_name;
    std::string m_timestamp;
    nlohmann::json m_strings = nlohmann::json::object();
};

/// A locale's optional display parameters per key, in the same tree of groups as its string table.
class LocalizationMeta
{
public:
    struct Parameters
    {
        float characterSizeFactor = 1.0f;
        float lineSpacingFactor = 1.0f;

        static Parameters Default() { return {}; }
        bool operator==(const Parameters&) const = default;
    };

    /// Reads a parameter table; null (with the reader's message in error) when it is no JSON object.
    static std::unique_ptr<LocalizationMeta> FromJson(std::string_view text, std::string* error = nullptr);

    /// The parameters of the group at the key's path; the default when the path is missing or its
    /// members are not numbers (logged). A member missing from the group keeps its default.
    Parameters GetStringParameters(std::string_view id) const;

private:
    nlohmann::json m_root = nlohmann::json::object();
};

} // namespace Vantu::UI
