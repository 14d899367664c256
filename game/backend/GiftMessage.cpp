/*
 * Turns the JSON text of a gift message into a GiftMessage and picks the text to show for a
 * locale. Read is all or nothing: it checks the object, then the kind, then both text lists, and
 * the first failure sets the error and yields no message. TextFor then chooses from one of the
 * lists of a message that was read.
 */
#include "backend/GiftMessage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/io/JsonCodec.h"

namespace
{

// Indexed by MessageType value: KindOf returns the position found here, so the order must match
// the enum.
constexpr const char* KIND_NAMES[] = {"Welcome", "ServerError", "UpdateAvailable", "UpdateInstalled", "Generic"};

std::optional<int> KindOf(const nlohmann::json& value)
{
    if (value.is_number_integer())
    {
        const auto number = value.get<std::int64_t>();
        // The range is checked before narrowing to int: 2147483648 is refused, while 99 passes
        // though it names no kind.
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        {
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    if (value.is_number_unsigned() || !value.is_string())
    {
        return std::nullopt;
    }
    const std::string& name = value.get_ref<const std::string&>();
    const auto* found = std::find(std::begin(KIND_NAMES), std::end(KIND_NAMES), name);
    if (found == std::end(KIND_NAMES))
    {
        return std::nullopt;
    }
    return static_cast<int>(found - std::begin(KIND_NAMES));
}

// A missing member counts as an empty list, but null or another non-array fails. One bad entry
// fails the whole list and leaves the earlier entries in `texts`; Read then drops the message.
bool ReadTexts(const nlohmann::json& message, const char* member, std::vector<GiftMessage::LocalizedText>& texts)
{
    const auto list = message.find(member);
    if (list == message.end())
    {
        return true;
    }
    if (!list->is_array())
    {
        return false;
    }
    for (const nlohmann::json& entry : *list)
    {
        const auto lang = entry.is_object() ? entry.find("lang") : entry.end();
        const auto text = entry.is_object() ? entry.find("text") : entry.end();
        if (lang == entry.end() || !lang->is_string() || text == entry.end() || !text->is_string())
        {
            return false;
        }
        texts.push_back({lang->get<std::string>(), text->get<std::string>()});
    }
    return true;
}

} // namespace

std::optional<GiftMessage> GiftMessage::Read(std::string_view text, std::string* error)
{
    const std::optional<nlohmann::json> json = engine::Json::Parse(text);
    if (!json || !json->is_object())
    {
        *error = "the message is no JSON object";
        return std::nullopt;
    }
    GiftMessage message;
    if (const auto kind = json->find("messageType"); kind != json->end())
    {
        const std::optional<int> read = KindOf(*kind);
        if (!read)
        {
            *error = "\"messageType\" is no kind: " + kind->dump();
            return std::nullopt;
        }
        message.messageType = *read;
    }
    if (!ReadTexts(*json, "title", message.title) || !ReadTexts(*json, "body", message.body))
    {
        *error = "\"title\" and \"body\" are lists of {\"lang\", \"text\"}";
        return std::nullopt;
    }
    return message;
}

std::optional<std::string> GiftMessage::TextFor(const std::vector<LocalizedText>& texts, std::string_view locale)
{
    if (texts.empty())
    {
        return std::nullopt;
    }
    const auto match =
        std::find_if(texts.begin(), texts.end(), [&](const LocalizedText& entry) { return entry.lang == locale; });
    // The match is exact, so "en" does not find "en-US"; with entries "de" and "en", locale "fr"
    // gets the "de" text.
    return match != texts.end() ? match->text : texts.front().text;
}
