/*
 * Reads the save cipher's two settings from a JSON file and hands them over only when both have
 * the required form. Load picks the path through ResolvePath, reads the text and passes it to
 * Parse, which checks the object, then that both strings are there, then their length and
 * characters. Each failed check logs an error and ends the chain with nothing, so a caller never
 * gets half-filled settings.
 */
#include "framework/save/SaveSecrets.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "framework/kernel/Debug.h"

namespace Vantu::IO
{

namespace
{
// Counts code points, so that a salt of non-ASCII characters is measured the way it was chosen.
size_t CountCharacters(std::string_view utf8)
{
    // In UTF-8 each byte after the first of a character has the form 10xxxxxx and is skipped: "é"
    // is C3 A9, A9 & C0 gives 80, so it counts once.
    return static_cast<size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsLettersAndDigits(std::string_view text)
{
    // The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte can
    // be.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::optional<std::string> ReadString(const nlohmann::json& root, const char* key)
{
    auto it = root.find(key);
    if (it == root.end() || !it->is_string())
    {
        Debug::LogError(fmt::format("[SaveSecrets] \"{}\" is missing or not a string", key), true);
        return std::nullopt;
    }
    return it->get<std::string>();
}
} // namespace

std::optional<SaveSecrets> SaveSecrets::Parse(std::string_view text)
{
    const nlohmann::json root = engine::Json::Parse(text).value_or(nlohmann::json());
    if (!root.is_object())
    {
        Debug::LogError("[SaveSecrets] The secrets file is not a JSON object", true);
        return std::nullopt;
    }
    // Both keys are read before either result is tested, so a file that lacks both gets both
    // errors logged in one run.
    std::optional<std::string> salt = ReadString(root, "salt");
    std::optional<std::string> suffix = ReadString(root, "passPhraseSuffix");
    if (!salt || !suffix)
    {
        return std::nullopt;
    }
    if (CountCharacters(*salt) != SALT_LENGTH)
    {
        Debug::LogError(fmt::format("[SaveSecrets] \"salt\" must have {} characters", SALT_LENGTH), true);
        return std::nullopt;
    }
    if (suffix->size() != PASS_PHRASE_SUFFIX_LENGTH || !IsLettersAndDigits(*suffix))
    {
        Debug::LogError(
            fmt::format("[SaveSecrets] \"passPhraseSuffix\" must be {} letters and digits", PASS_PHRASE_SUFFIX_LENGTH),
            true);
        return std::nullopt;
    }
    return SaveSecrets{std::move(*salt), std::move(*suffix)};
}

std::filesystem::path SaveSecrets::ResolvePath(const std::filesystem::path& appDataPath, const char* environmentValue)
{
    if (environmentValue != nullptr && *environmentValue != '\0')
    {
        return environmentValue;
    }
    return appDataPath / DEFAULT_FILE;
}

std::optional<SaveSecrets> SaveSecrets::Load(const std::filesystem::path& appDataPath)
{
    std::filesystem::path path = ResolvePath(appDataPath, std::getenv(ENVIRONMENT_VARIABLE));
    // Only a regular file is opened: a FIFO or a folder in its place must not hang or throw.
    std::string error;
    std::optional<std::string> text = engine::File::ReadAllText(path, &error);
    if (!text)
    {
        Debug::LogError("[SaveSecrets] Cannot read the secrets file: " + error, true);
        return std::nullopt;
    }
    return Parse(*text);
}

} // namespace Vantu::IO
