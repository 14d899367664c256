#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "meta/AppConfigData.h"

/// The app configuration's files in a user's data folder ("appConfig.json" and its
/// "appConfig.signature"), and the text forms of a configuration: what the cache read, the fetch
/// and the built-in copy share.
class AppConfigFiles
{
public:
    static constexpr std::string_view CONFIG_FILE = "appConfig.json";
    static constexpr std::string_view SIGNATURE_FILE = "appConfig.signature";

    /// A configuration text read as a record; none (with the reason) for a text that yields no
    /// record, such as the JSON text null.
    static std::optional<TamselMeta::AppConfigData> Parse(std::string_view json, std::string* error);
    /// The compact text of a record: "GameConfigs" with the five records in their fixed order (null
    /// when missing) and any others after them, then "sovraPeakGroup" (null when empty).
    static std::string Write(const TamselMeta::AppConfigData& data);

    /// Replaces both files, each atomically; false (with the reason) when one cannot be written.
    static bool Store(const std::filesystem::path& folder, std::string_view json, std::string_view signature,
                      std::string* error);
    static bool HasConfig(const std::filesystem::path& folder);
    /// The cached text and its signature; none (the reason in error) when the text cannot be read.
    /// A missing or unreadable signature file gives an empty signature (the reason in signatureError).
    static std::optional<std::pair<std::string, std::string>> Load(const std::filesystem::path& folder,
                                                                   std::string* error, std::string* signatureError);
};
