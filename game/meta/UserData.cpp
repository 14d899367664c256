/*
 * Loads a text map from the save data, answers lookups from memory and writes the map back from a
 * hook that runs before each save. Set does not touch the map: it hands the change to the
 * operation queue, while ApplyOperation and SetData are what alter the map after loading. Init and
 * Reset must pair up, because the hook captures this object.
 */
#include "meta/UserData.h"

#include <charconv>

#include "engine/io/Json.h"
#include "framework/save/UserPrefs.h"
#include "meta/UnreadableValue.h"

namespace TamselMeta
{
std::optional<UserData::Map> UserData::ParseStoredMap(std::string_view text)
{
    std::optional<nlohmann::json> json = engine::Json::Parse(text);
    if (!json || !json->is_object())
    {
        return std::nullopt;
    }
    UserData::Map map;
    for (const auto& [key, value] : json->items())
    {
        if (!value.is_string())
        {
            // One value that is no string rejects the whole map: {"a":"1","b":2} gives none, not a
            // map with only "a".
            return std::nullopt;
        }
        map.emplace(key, value.get<std::string>());
    }
    return map;
}

void UserData::Init(const InitDone& onInitDone)
{
    if (IsInit())
    {
        return;
    }
    SetIsInit(true);
    // Reset leaves the old map in memory, so it is dropped here before the stored one is read.
    m_data.clear();
    if (UserPrefs != nullptr)
    {
        m_saveHandle = UserPrefs->AddOnBeforeSave([this] { Save(); });
        if (UserPrefs->HasString(USER_DATA_KEY))
        {
            const std::string text = UserPrefs->GetString(USER_DATA_KEY, {});
            if (std::optional<Map> stored = ParseStoredMap(text))
            {
                m_data = std::move(*stored);
            }
            else if (!text.empty())
            {
                // The map stays empty after a failed parse and the next Save replaces the key, so
                // the raw text is copied first. An empty text holds nothing to keep.
                KeepUnreadableValue(*UserPrefs, USER_DATA_KEY, text);
            }
        }
    }
    if (onInitDone)
    {
        onInitDone(typeid(*this));
    }
}

void UserData::Reset()
{
    if (UserPrefs != nullptr && m_saveHandle != 0)
    {
        UserPrefs->RemoveOnBeforeSave(m_saveHandle);
    }
    m_saveHandle = 0;
    SetIsInit(false);
}

void UserData::Save()
{
    if (UserPrefs == nullptr)
    {
        return;
    }
    // Starting from an explicit object makes an empty map save as {}; a default json value would
    // be null, which ParseStoredMap rejects.
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : m_data)
    {
        json[key] = value;
    }
    const std::string text = engine::Json::Dump(json);
    // Writing an equal value would mark the user changed and save again at every end of frame.
    if (UserPrefs->GetString(USER_DATA_KEY, {}) != text || !UserPrefs->HasString(USER_DATA_KEY))
    {
        UserPrefs->SetString(USER_DATA_KEY, text);
    }
}

void UserData::SetData(std::optional<Map> data)
{
    // An absent map clears the local one.
    m_data = data ? std::move(*data) : Map{};
}

std::optional<std::string> UserData::GetString(std::string_view key) const
{
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto found = m_data.find(key);
    return found != m_data.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

std::int64_t UserData::GetLong(std::string_view key) const
{
    const std::optional<std::string> text = GetString(key);
    if (!text || text->empty())
    {
        return 0;
    }
    std::int64_t value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    const auto [last, error] = std::from_chars(begin, end, value);
    // The whole text must be consumed: "12a" stops at the letter and gives 0, as does a number
    // outside the 64-bit range.
    return error == std::errc{} && last == end ? value : 0;
}

std::int32_t UserData::GetInt(std::string_view key) const
{
    // Going through unsigned types keeps the low 32 bits: 4294967297 becomes 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(GetLong(key))));
}

void UserData::Set(std::string_view key, std::string_view value)
{
    // The comparison is on text, so a stored "07" differs from the number 7 and still queues a
    // change.
    const std::optional<std::string> current = GetString(key);
    if (current && *current == value)
    {
        return;
    }
    if (ClientOperationManager != nullptr)
    {
        ClientOperationManager->ApplyUserDataSet(key, value);
    }
}

void UserData::Set(std::string_view key, std::int64_t value)
{
    Set(key, std::to_string(value));
}

OperationResult UserData::ApplyOperation(const Map& data)
{
    for (const auto& [key, value] : data)
    {
        // Keys missing from data keep their values; this merges, where SetData replaces.
        m_data.insert_or_assign(key, value);
    }
    return OperationResult::Succeed;
}

} // namespace TamselMeta
