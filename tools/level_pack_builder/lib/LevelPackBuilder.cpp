/*
 * Packs numbered level folders into zip archives with repeatable content. Build collects and sorts
 * the folders, ReadPack loads each one into memory, CheckPacks looks at all of them together, and
 * only then does WritePack hand the entries to WriteZip. Problems are gathered as lines in one
 * shared `errors` list instead of stopping at the first, and Build judges success by whether that
 * list grew.
 */
#include "LevelPackBuilder.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include <fmt/format.h>
#include <zip.h>

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/JsonCodec.h"
#include "level/data/LevelPack.h"
#include "level/data/LevelPackOrder.h"
#include "level/data/LevelPackStore.h"

namespace glimmer::tools
{

namespace
{

constexpr std::string_view PACK_PREFIX = "LevelPack";
constexpr std::string_view ORDER_FILE = "levels.json";
constexpr std::string_view META_FILE = "LevelPackMeta.json";
// Any fixed time keeps the archives byte-identical from build to build.
constexpr time_t ENTRY_TIME = 1577836800; // 2020-01-01

// Accepts "LevelPack12" but not "LevelPack", "LevelPack2b" or a plain file of a fitting name. The
// size test is needed because all_of is true for an empty range.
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
    // The parse is only a test: the text goes on exactly as it was read, so formatting in the
    // source reaches the archive.
    if (!engine::Json::Parse(*text, &error))
    {
        errors.push_back(fmt::format("{}: {}", path.string(), error));
        return std::nullopt;
    }
    return text;
}

/// The pack of one source folder, its levels read; nullopt with a line in `errors` when its order or
/// one of its levels cannot be read.
std::optional<VurOzaCore::LevelPack> ReadPack(const std::filesystem::path& folder, std::vector<std::string>& errors)
{
    const std::optional<std::string> order = ReadJsonSource(folder / ORDER_FILE, errors);
    if (!order)
    {
        return std::nullopt;
    }
    // Dereferenced without a check because ReadJsonSource has already parsed this same text.
    const nlohmann::json orderJson = *engine::Json::Parse(*order);
    const auto levels = orderJson.find("levels");
    // `find` on a JSON value that is no object returns end(), so calling it before the is_object
    // test does no harm.
    if (!orderJson.is_object() || levels == orderJson.end() || !levels->is_array())
    {
        errors.push_back(fmt::format("{}: no \"levels\" list", (folder / ORDER_FILE).string()));
        return std::nullopt;
    }
    VurOzaCore::LevelPack pack;
    // The folder name becomes the archive name in WritePack: "LevelPack3" gives "LevelPack3.zip".
    pack.name = folder.filename().string();
    for (const nlohmann::json& level : *levels)
    {
        if (!level.is_string())
        {
            errors.push_back(fmt::format("{}: a level name is not a text", (folder / ORDER_FILE).string()));
            return std::nullopt;
        }
        const std::string name = level.get<std::string>();
        std::optional<std::string> text = ReadJsonSource(folder / (name + ".json"), errors);
        if (!text)
        {
            return std::nullopt;
        }
        pack.levels.emplace_back(VurOzaCore::LevelText{name, std::move(*text)});
    }
    return pack;
}

void WritePack(const VurOzaCore::LevelPack& pack, const std::filesystem::path& outputDir,
               std::vector<std::string>& errors)
{
    // The order file comes first and the levels follow in listed order, which fixes the entry
    // order. The order text is generated anew from the pack, while the level texts go in as read.
    std::vector<std::pair<std::string, std::string>> entries{
        {std::string(ORDER_FILE), engine::PlainJson::ToText(pack.ToLevelOrder(), 2)}};
    for (const std::optional<VurOzaCore::LevelText>& level : pack.levels)
    {
        // Each level must hold a value here; ReadPack gives up on the whole pack sooner than leave
        // one empty.
        entries.emplace_back(level->name + ".json", level->text);
    }
    std::string error;
    if (!LevelPackBuilder::WriteZip(outputDir / (pack.name + ".zip"), entries, error))
    {
        errors.push_back(error);
    }
}

/// The order's own check, and the store's numbering: every pack but the last holds ten levels, so
/// that pack n starts at level 10 (n - 1) + 1.
bool CheckPacks(std::vector<VurOzaCore::LevelPack>& packs, std::vector<std::string>& errors)
{
    VurOzaCore::LevelPackOrder order;
    int32_t offset = 0;
    for (VurOzaCore::LevelPack& pack : packs)
    {
        // Counts the levels of the packs before this one: packs of 10, 10 and 4 levels get the
        // offsets 0, 10 and 20. This relies on `packs` being sorted by number.
        pack.levelIndexOffset = offset;
        offset += static_cast<int32_t>(pack.levels.size());
        // The order holds pointers into `packs`, so the vector must not grow or be reordered while
        // `order` is in use.
        order.levelPacks.push_back(&pack);
    }
    bool valid = true;
    if (const Vantu::ValidationResult result = order.Validate(); !result.isValid)
    {
        errors.push_back(result.message);
        valid = false;
    }
    // Written as k + 1 < size because size - 1 would wrap around for an empty list. A failed
    // Validate does not skip this loop, so both kinds of problem are reported together.
    for (std::size_t k = 0; k + 1 < packs.size(); ++k)
    {
        if (packs[k].levels.size() != static_cast<std::size_t>(VurOzaCore::LevelPackStore::LEVEL_COUNT_IN_PACK))
        {
            errors.push_back(fmt::format("{} holds {} levels; every pack but the last holds {}", packs[k].name,
                                         packs[k].levels.size(), VurOzaCore::LevelPackStore::LEVEL_COUNT_IN_PACK));
            valid = false;
        }
    }
    return valid;
}

} // namespace

bool LevelPackBuilder::Build(const std::filesystem::path& sourceDir, const std::filesystem::path& outputDir,
                             std::vector<std::string>& errors)
{
    // The caller's list may already hold lines, so only new ones count as a failure.
    const std::size_t errorsBefore = errors.size();
    std::error_code code;
    std::filesystem::create_directories(outputDir, code);
    if (code)
    {
        errors.push_back(fmt::format("cannot create {}: {}", outputDir.string(), code.message()));
        return false;
    }
    std::vector<std::filesystem::path> folders;
    // When the folder cannot be opened, the iterator equals the end and the loop does not run;
    // `code` is looked at afterwards.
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
    // By pack number, so that LevelPack10 follows LevelPack9.
    std::sort(folders.begin(), folders.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
        // Compares numbers, as text order would put LevelPack10 before LevelPack9. Directory order
        // is unspecified, and CheckPacks numbers the levels by the order made here.
        return VurOzaCore::LevelPackStore::ParseNumberFromLevelPackName(a.filename().string()) <
               VurOzaCore::LevelPackStore::ParseNumberFromLevelPackName(b.filename().string());
    });
    std::vector<VurOzaCore::LevelPack> packs;
    for (const std::filesystem::path& folder : folders)
    {
        // A folder that fails is left out and the next one is still read, so one run can report
        // several broken folders.
        if (std::optional<VurOzaCore::LevelPack> pack = ReadPack(folder, errors))
        {
            packs.push_back(std::move(*pack));
        }
    }
    // One failed check keeps every archive from being written, but the meta file below is still
    // handled.
    if (CheckPacks(packs, errors))
    {
        for (const VurOzaCore::LevelPack& pack : packs)
        {
            WritePack(pack, outputDir, errors);
        }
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
    // The temp file lies beside the target, as in "LevelPack3.zip.tmp", so the final replace stays
    // within one folder.
    const std::filesystem::path temp = path.string() + ".tmp";
    int code = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr)
    {
        // There is no archive to ask for its error text yet, so it is made from the code alone.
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
        // Without ZIP_FL_OVERWRITE a second entry of the same name is refused with -1.
        const zip_int64_t index =
            source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
        {
            // The archive owns the source only after a successful add; until then it has to be
            // freed here.
            if (source != nullptr)
            {
                zip_source_free(source);
            }
            // The text is formatted before zip_discard, which frees the archive that zip_strerror
            // reads from.
            error = fmt::format("cannot add {} to {}: {}", name, temp.string(), zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), ENTRY_TIME, 0);
    }
    if (zip_close(archive) != 0)
    {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        error = fmt::format("cannot write {}: {}", temp.string(), zip_strerror(archive));
        zip_discard(archive);
        // A failure to remove the temp file is ignored, so that `error` keeps the cause.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    // The target is touched only now, so an earlier archive stays whole when any step above fails.
    return engine::File::Replace(temp, path, &error);
}

} // namespace glimmer::tools
