/*
 * Converts an app configuration between JSON text and a record, and keeps the text and its
 * signature as two files in a given folder. Parse and Write deal with text alone, while Store,
 * HasConfig and Load deal with files and do not look into the JSON. What Load returns therefore
 * still has to go through Parse, and comparing it with its signature is left to the caller.
 */
#include "backend/AppConfigFiles.h"

#include <array>

#include "engine/io/File.h"
#include "engine/io/Json.h"

namespace
{
// The order of the records in the built-in text, which its signature covers.
constexpr std::array<std::string_view, 5> RECORDS = {"RewardConfigData", "ShopOrderConfigData", "ShopConfigData",
                                                     "GameParameterData", "OfferConfigData"};
} // namespace

// Needs a non-null error, which is written without a check. A missing or null "GameConfigs" gives
// a record without configurations, but one of another type fails the whole parse.
std::optional<TamselMeta::AppConfigData> AppConfigFiles::Parse(std::string_view json, std::string* error)
{
    const std::optional<nlohmann::json> parsed = engine::Json::Parse(json, error);
    if (!parsed)
    {
        return std::nullopt;
    }
    if (!parsed->is_object())
    {
        *error = "the configuration is not a JSON object";
        return std::nullopt;
    }
    TamselMeta::AppConfigData data;
    const auto configs = parsed->find("GameConfigs");
    if (configs != parsed->end() && !configs->is_null())
    {
        if (!configs->is_object())
        {
            *error = "\"GameConfigs\" is not an object";
            return std::nullopt;
        }
        for (const auto& [name, record] : configs->items())
        {
            // Write puts null for a missing record, so null is read back as missing and not stored
            // as an entry.
            if (!record.is_null())
            {
                data.GameConfigs[name] = record;
            }
        }
    }
    const auto group = parsed->find("sovraPeakGroup");
    // A null or non-string group is no error; the field just stays empty.
    if (group != parsed->end() && group->is_string())
    {
        data.sovraPeakGroup = group->get<std::string>();
    }
    return data;
}

std::string AppConfigFiles::Write(const TamselMeta::AppConfigData& data)
{
    // ordered_json keeps insertion order, whereas the plain json type sorts its keys and would
    // lose the order of RECORDS.
    nlohmann::ordered_json configs = nlohmann::ordered_json::object();
    for (std::string_view name : RECORDS)
    {
        const auto found = data.GameConfigs.find(std::string(name));
        configs[std::string(name)] =
            found != data.GameConfigs.end() ? nlohmann::ordered_json(found->second) : nlohmann::ordered_json();
    }
    for (const auto& [name, record] : data.GameConfigs)
    {
        // Adds only what the first loop left out: with just "OfferConfigData" and "Extra" present,
        // the text has four nulls, the offer record and then "Extra".
        if (!configs.contains(name))
        {
            configs[name] = nlohmann::ordered_json(record);
        }
    }
    nlohmann::ordered_json text = nlohmann::ordered_json::object();
    text["GameConfigs"] = std::move(configs);
    text["sovraPeakGroup"] =
        data.sovraPeakGroup.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(data.sovraPeakGroup);
    return text.dump();
}

bool AppConfigFiles::Store(const std::filesystem::path& folder, std::string_view json, std::string_view signature,
                           std::string* error)
{
    // Each file is replaced whole (temp, fsync, rename); a kill between the two leaves a pair whose
    // signature does not match its text, which the read takes as a text without a signature.
    engine::File::DeleteAtomicTempFiles(folder / CONFIG_FILE);
    engine::File::DeleteAtomicTempFiles(folder / SIGNATURE_FILE);
    // The && stops after a failed text write, so the old signature stays beside the old text it
    // belongs to.
    return engine::File::WriteAtomic(folder / CONFIG_FILE, engine::AsBytes(json), error) &&
           engine::File::WriteAtomic(folder / SIGNATURE_FILE, engine::AsBytes(signature), error);
}

bool AppConfigFiles::HasConfig(const std::filesystem::path& folder)
{
    return engine::File::Exists(folder / CONFIG_FILE);
}

std::optional<std::pair<std::string, std::string>> AppConfigFiles::Load(const std::filesystem::path& folder,
                                                                        std::string* error, std::string* signatureError)
{
    std::optional<std::string> json = engine::File::ReadAllText(folder / CONFIG_FILE, error);
    if (!json)
    {
        return std::nullopt;
    }
    std::string signature;
    std::error_code code;
    // symlink_status does not follow links, so a dangling link counts as present and its failed
    // read is reported, while a plainly missing file leaves signatureError untouched.
    if (std::filesystem::exists(std::filesystem::symlink_status(folder / SIGNATURE_FILE, code)))
    {
        std::optional<std::string> stored = engine::File::ReadAllText(folder / SIGNATURE_FILE, signatureError);
        if (stored)
        {
            signature = std::move(*stored);
        }
    }
    return std::pair{std::move(*json), std::move(signature)};
}
