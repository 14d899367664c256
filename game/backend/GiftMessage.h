#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The message of a gift bundle the game server sends (the bundle's "Message" text, JSON):
/// {"messageType": number or exact name (absent: Welcome), "title": [{"lang", "text"}...],
/// "body": [...]}. The texts come from outside and are shown as plain text.
struct GiftMessage
{
    enum class MessageType
    {
        Welcome = 0,
        ServerError = 1,
        UpdateAvailable = 2,
        UpdateInstalled = 3,
        Generic = 4,
    };

    struct LocalizedText
    {
        std::string lang;
        std::string text;
    };

    /// The kind as sent; a number outside the kinds is kept, and no popup matches it.
    int messageType = static_cast<int>(MessageType::Welcome);
    std::vector<LocalizedText> title;
    std::vector<LocalizedText> body;

    /// The message of a text; none, with the reason in `error`, for a text that is no JSON object, a
    /// kind that is neither a 32-bit integer nor a kind's exact name, or texts that are no list of
    /// {"lang", "text"} strings.
    static std::optional<GiftMessage> Read(std::string_view text, std::string* error);
    /// The text of the first entry in that locale, else of the first entry; none for no entries.
    static std::optional<std::string> TextFor(const std::vector<LocalizedText>& texts, std::string_view locale);
};
