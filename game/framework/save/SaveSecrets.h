#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vantu::IO
{

/// The save cipher's secret settings. They live in a file outside the source so that no build
/// carries them as constants; their values are never logged.
struct SaveSecrets
{
    /// Names a secrets file that replaces the one shipped in the app folder.
    static constexpr const char* ENVIRONMENT_VARIABLE = "GLIMMERPOP_SECRETS";
    /// The shipped file, relative to the app folder.
    static constexpr std::string_view DEFAULT_FILE = "secrets/save.json";
    static constexpr size_t SALT_LENGTH = 12;
    static constexpr size_t PASS_PHRASE_SUFFIX_LENGTH = 20;

    /// Key-derivation salt: 12 characters, used as UTF-8 bytes.
    std::string salt;
    /// Appended to a user id to make that user's pass phrase: 20 letters and digits.
    std::string passPhraseSuffix;

    /// Parses {"salt", "passPhraseSuffix"}; malformed text or a value of the wrong form logs an
    /// error that names the problem but not the values, and answers nothing.
    static std::optional<SaveSecrets> Parse(std::string_view text);
    /// The file Load reads: `environmentValue` when it is set and not empty, else the shipped file
    /// below `appDataPath`.
    static std::filesystem::path ResolvePath(const std::filesystem::path& appDataPath, const char* environmentValue);
    /// Reads and parses the file named by GLIMMERPOP_SECRETS, else the shipped one; a missing or
    /// unreadable file, or anything but a regular file, logs an error and answers nothing.
    static std::optional<SaveSecrets> Load(const std::filesystem::path& appDataPath);
};

} // namespace Vantu::IO
