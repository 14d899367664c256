#include "LevelPackBuilder.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include <fmt/format.h>
#include <zip.h>

#include "engine/io/File.h"
#include "engine/io/Json.h"

namespace glimmer::tools
{

namespace
{

constexpr std::string_view PACK_PREFIX = "LevelPack";
constexpr std::string_view ORDER_FILE = "levels.json";
constexpr std::string_view META_FILE = "LevelPackMeta.json";
// Any fixed time keeps the archives byte-identical from build to build.
constexpr time_t ENTRY_TIME = 1577836800; // 2020-01-01

bool IsPackFolder(const std::filesystem::directory_entry& entry)
{
    const std::string name = entry.path().filename().string();
    return entry.is_directory() && name.starts_with(PACK_PREFIX) && name.size() > PACK_PREFIX.size() &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(PACK_PREFIX.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

/// The text of a source file that must be JSON; nullopt with a line in `errors` otherwise.
std::optional<std::string> ReadJsonSource(const std::filesystem::path& path, std::vector<std::string>& errors)
{
    std::string error;
    std::optional<std::string> text = engine::File::ReadAllText(path, &error);
    if (!text)
    {
        errors.push_back(error);
        return std::nullopt;
    }
    if (!engine::Json::Parse(*text, &error))
    {
        errors.push_back(fmt::format("{}: {}", path.string(), error));
        return std::nullopt;
    }
    return text;
}

void BuildPack(const std::filesystem::path& folder, const std::filesystem::path& outputDir,
               std::vector<std::string>& errors)
{
    const std::optional<std::string> order = ReadJsonSource(folder / ORDER_FILE, errors);
    if (!order)
    {
        return;
    }
    const nlohmann::json orderJson = *engine::Json::Parse(*order);
    const auto levels = orderJson.find("levels");
    if (!orderJson.is_object() || levels == orderJson.end() || !levels->is_array())
    {
        errors.push_back(fmt::format("{}: no \"levels\" list", (folder / ORDER_FILE).string()));
        return;
    }
    std::vector<std::pair<std::string, std::string>> entries{{std::string(ORDER_FILE), *order}};
    for (const nlohmann::json& level : *levels)
    {
        if (!level.is_string())
        {
            errors.push_back(fmt::format("{}: a level name is not a text", (folder / ORDER_FILE).string()));
            return;
        }
        const std::string entry = level.get<std::string>() + ".json";
        const std::optional<std::string> text = ReadJsonSource(folder / entry, errors);
        if (!text)
        {
            return;
        }
        entries.emplace_back(entry, *text);
    }
    std::string error;
    if (!LevelPackBuilder::WriteZip(outputDir / (folder.filename().string() + ".zip"), entries, error))
    {
        errors.push_back(error);
    }
}

} // namespace

bool LevelPackBuilder::Build(const std::filesystem::path& sourceDir, const std::filesystem::path& outputDir,
                             std::vector<std::string>& errors)
{
    const std::size_t errorsBefore = errors.size();
    std::error_code code;
    std::filesystem::create_directories(outputDir, code);
    if (code)
    {
        errors.push_back(fmt::format("cannot create {}: {}", outputDir.string(), code.message()));
        return false;
    }
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir, code))
    {
        if (IsPackFolder(entry))
        {
            folders.push_back(entry.path());
        }
    }
    if (code)
    {
        errors.push_back(fmt::format("cannot list {}: {}", sourceDir.string(), code.message()));
    }
    std::sort(folders.begin(), folders.end());
    for (const std::filesystem::path& folder : folders)
    {
        BuildPack(folder, outputDir, errors);
    }
    if (const std::optional<std::string> meta = ReadJsonSource(sourceDir / META_FILE, errors))
    {
        std::string error;
        if (!engine::File::WriteAtomic(outputDir / META_FILE, engine::AsBytes(*meta), &error))
        {
            errors.push_back(error);
        }
    }
    return errors.size() == errorsBefore;
}

bool LevelPackBuilder::WriteZip(const std::filesystem::path& path,
                                const std::vector<std::pair<std::string, std::string>>& entries, std::string& error)
{
    const std::filesystem::path temp = path.string() + ".tmp";
    int code = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr)
    {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        error = fmt::format("cannot create {}: {}", temp.string(), zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        return false;
    }
    for (const auto& [name, content] : entries)
    {
        // libzip reads the buffer only at zip_close, and the entries outlive the archive here.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index =
            source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
        {
            if (source != nullptr)
            {
                zip_source_free(source);
            }
            error = fmt::format("cannot add {} to {}: {}", name, temp.string(), zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), ENTRY_TIME, 0);
    }
    if (zip_close(archive) != 0)
    {
        error = fmt::format("cannot write {}: {}", temp.string(), zip_strerror(archive));
        zip_discard(archive);
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return engine::File::Replace(temp, path, &error);
}

} // namespace glimmer::tools
