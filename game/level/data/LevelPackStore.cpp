/*
 * Builds one numbered list of level paths from the legacy files and the pack archives, and reads a
 * level's JSON text from those archives on request. TryProcessLevelAssets has to run first: it
 * chooses the cloud or the local folder as source, fills m_levelList and maps each level name to
 * its pack. A request by number becomes a path through that list, and requests by number and by
 * name meet in LoadLevelFromCache. GetAssetPath resolves names by the source chosen last, so later
 * reads come from the same place as the list.
 */
#include "level/data/LevelPackStore.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include <fmt/format.h>

#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/JsonCodec.h"
#include "engine/io/ZipReader.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"

namespace VurOzaCore
{

// Reads no level file; the meta starts with the build's default values, so it is filled before the
// first processing.
LevelPackStore::LevelPackStore(std::filesystem::path root, RemoteAssets remoteAssets)
    : m_root(std::move(root)), m_remoteAssets(std::move(remoteAssets)), m_currentLevelsMetaFile(DefaultMeta())
{}

int LevelPackStore::ParseNumberFromLevelPackName(std::string_view levelPackName)
{
    // The prefix may stand anywhere in the name, and the number runs from it to the next dot or
    // the end: "LevelPack12.zip" gives 12, "LevelPackMeta.json" gives 0. Unlike PackNumberOf it
    // accepts leading zeros, so "LevelPack007.zip" gives 7.
    const std::size_t start = levelPackName.find(LEVEL_PACK_PREFIX);
    if (start == std::string_view::npos)
    {
        return 0;
    }
    std::string_view digits = levelPackName.substr(start + LEVEL_PACK_PREFIX.size());
    digits = digits.substr(0, digits.find('.'));
    int n = 0;
    const char* end = digits.data() + digits.size();
    // The whole part must be a number that fits an int; "7b" stops before the end and gives 0.
    if (const auto [stop, error] = std::from_chars(digits.data(), end, n);
        digits.empty() || error != std::errc{} || stop != end)
    {
        return 0;
    }
    return n;
}

bool LevelPackStore::DoesAssetsExists(const std::vector<std::string_view>& assetNames) const
{
    // Asks whether each name resolves to a path, not whether a file lies there, so the readers
    // still test for the file before opening it.
    return std::all_of(assetNames.begin(), assetNames.end(),
                       [this](std::string_view name) { return !GetAssetPath(name, {}).empty(); });
}

bool LevelPackStore::TryProcessBuiltInLevels()
{
    // The flag outlasts this call: while it is set, TryProcessLevelAssets(true) reads the built-in
    // assets too.
    m_forceUseBuiltInLevels = true;
    return TryProcessLevelAssets(false);
}

std::string LevelPackStore::LevelPackFileName(int packNumber)
{
    // Asked for every possible number at each start: plain appends, not a format string.
    std::string name(LEVEL_PACK_PREFIX);
    name += std::to_string(packNumber);
    name += ".zip";
    return name;
}

int LevelPackStore::PackNumberOf(std::string_view fileName)
{
    constexpr std::string_view EXTENSION = ".zip";
    if (!fileName.starts_with(LEVEL_PACK_PREFIX) || !fileName.ends_with(EXTENSION))
    {
        return 0;
    }
    // The checks above guarantee at least the prefix and the extension, so the length cannot go
    // below zero: "LevelPack12.zip" has 15 characters, less 9 and 4 leaves the 2 digits.
    // "LevelPack.zip" leaves none, which from_chars reports as an error.
    const std::string_view digits =
        fileName.substr(LEVEL_PACK_PREFIX.size(), fileName.size() - LEVEL_PACK_PREFIX.size() - EXTENSION.size());
    int n = 0;
    const char* end = digits.data() + digits.size();
    if (const auto [stop, error] = std::from_chars(digits.data(), end, n); error != std::errc{} || stop != end)
    {
        return 0;
    }
    // Only the spelling LevelPackFileName gives ("LevelPack7.zip", not "LevelPack007.zip") counts.
    return n >= 1 && n < MAX_LEVEL_PACKS && LevelPackFileName(n) == fileName ? n : 0;
}

std::filesystem::path LevelPackStore::GetAssetPath(std::string_view assetName, std::string_view assetFolder) const
{
    if (m_useVosselLevelAssets)
    {
        Vantu::IRemoteAssets* assets = m_remoteAssets ? m_remoteAssets() : nullptr;
        // The service is asked by bare name, so assetFolder matters only for local files. With no
        // service the path is empty, and callers must test for that before they use it.
        return assets == nullptr ? std::filesystem::path() : std::filesystem::path(assets->Get(std::string(assetName)));
    }
    return assetFolder.empty() ? m_root / assetName : m_root / assetFolder / assetName;
}

std::map<int, std::filesystem::path> LevelPackStore::GetAllLevelPackNames(int& maxLevelPackNumber) const
{
    std::map<int, std::filesystem::path> packs;
    // Stays 0 when no pack is found, which keeps the caller's loop over pack numbers from running.
    maxLevelPackNumber = 0;
    if (m_useVosselLevelAssets)
    {
        // The service has no listing: every possible pack name is asked for.
        for (int n = 1; n < MAX_LEVEL_PACKS; ++n)
        {
            const std::filesystem::path path = GetAssetPath(LevelPackFileName(n), LEVEL_PACK_PREFIX);
            if (!path.empty() && engine::File::Exists(path))
            {
                packs.emplace(n, path);
                // The numbers rise, so the last pack found is the highest; the folder listing
                // below promises no order and needs the maximum.
                maxLevelPackNumber = n;
            }
        }
        return packs;
    }
    // One listing instead of a file probe per possible number; a missing folder has no packs.
    std::string error;
    for (const std::filesystem::path& file : engine::Directory::GetFiles(m_root / LEVEL_PACK_PREFIX, false, &error))
    {
        const int n = PackNumberOf(file.filename().string());
        if (n == 0)
        {
            continue;
        }
        packs.emplace(n, GetAssetPath(LevelPackFileName(n), LEVEL_PACK_PREFIX));
        maxLevelPackNumber = std::max(maxLevelPackNumber, n);
    }
    return packs;
}

std::optional<std::string> LevelPackStore::ConvertFromUtf8(engine::ByteSpan bytes)
{
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF"))
    {
        text.remove_prefix(3);
    }
    // Drops whatever precedes the first brace. Text without one cannot hold a JSON object and
    // gives nothing, which callers treat as a failed read.
    const std::size_t brace = text.find('{');
    if (brace == std::string_view::npos)
    {
        return std::nullopt;
    }
    return std::string(text.substr(brace));
}

void LevelPackStore::ReadLegacyFiles(std::string& metaText)
{
    // The legacy files are used as a set: if one of them does not resolve, none is read.
    if (!DoesAssetsExists({LevelFileNames.begin(), LevelFileNames.end()}))
    {
        return;
    }
    const std::filesystem::path archive = GetAssetPath(LEGACY_ARCHIVE, {});
    if (engine::File::Exists(archive))
    {
        // An entry that is missing or unreadable leaves the text empty, and the caller then turns
        // to the packs' own meta file.
        metaText = ReadLevelEntry(archive, std::string(LEGACY_META_ENTRY)).value_or(std::string{});
    }
    std::optional<LevelList> list = ReadLegacyRecord<LevelList>(LEGACY_LEVEL_LIST);
    // A list that could not be read leaves m_levelList as the caller cleared it, so the packs then
    // supply the levels from number 1.
    if (list)
    {
        m_levelList = std::move(*list);
    }
    m_levelDifficultyGroups = ReadLegacyRecord<LevelDifficultyGroups>(LEGACY_LEVEL_GROUPS);
}

template <class Record>
std::optional<Record> LevelPackStore::ReadLegacyRecord(std::string_view fileName) const
{
    std::string error;
    const std::filesystem::path path = GetAssetPath(fileName, {});
    const std::optional<std::string> text =
        engine::File::Exists(path) ? engine::File::ReadAllText(path, &error) : std::nullopt;
    std::optional<Record> record = text ? engine::PlainJson::FromText<Record>(*text, &error) : std::nullopt;
    // Warns only about text that was read but did not parse; a file that does not exist gives
    // nothing without a log.
    if (!record && text)
    {
        Vantu::Debug::LogWarning(fmt::format("[CoreManager] {} cannot be read: {}", fileName, error));
    }
    return record;
}

bool LevelPackStore::RemoveLegacyLevelFiles() const
{
    bool removed = true;
    for (std::string_view fileName : LevelFileNames)
    {
        // Works on the local root whichever source is in use. A file that is not there counts as
        // removed, and one that cannot be deleted does not stop the others.
        const std::filesystem::path path = m_root / fileName;
        std::string error;
        if (engine::File::Exists(path) && !engine::File::Delete(path, &error))
        {
            Vantu::Debug::LogWarning(fmt::format("[CoreManager] {} cannot be deleted: {}", path.string(), error));
            removed = false;
        }
    }
    return removed;
}

bool LevelPackStore::TryProcessLevelAssets(bool useVosselAssets)
{
    m_useVosselLevelAssets = useVosselAssets && !m_forceUseBuiltInLevels;
    DebugLog(fmt::format("ProcessLevelAssets from {}", m_useVosselLevelAssets ? "vossel assets" : "built-in assets"));
    // Both are emptied before anything is read, so a second run, such as the built-in one after
    // the cloud one, does not append to the first run's levels.
    m_levelList = LevelList{};
    m_levelNameToLevelPackIndex.clear();

    std::string metaText;
    // Must come before the packs: a legacy list takes the first level numbers, and the pack loop
    // starts from its length.
    ReadLegacyFiles(metaText);
    if (metaText.empty())
    {
        const std::filesystem::path metaPath = GetAssetPath(LEVEL_PACK_META_FILE, LEVEL_PACK_PREFIX);
        DebugLog("Load meta json from " + metaPath.string());
        if (!metaPath.empty() && engine::File::Exists(metaPath))
        {
            metaText = engine::File::ReadAllText(metaPath).value_or(std::string{});
        }
    }

    int maxPackNumber = 0;
    const std::map<int, std::filesystem::path> packs = GetAllLevelPackNames(maxPackNumber);
    // Starts at the first pack the legacy list does not fully cover. With 25 legacy levels, 25 /
    // 10 gives index 2, which is pack 3; with none it starts at pack 1.
    for (int i = TotalLevelCount() / LEVEL_COUNT_IN_PACK; i < maxPackNumber; ++i)
    {
        const int n = i + 1;
        // The map holds only packs that were found, so a number without an entry is a gap below
        // the highest pack.
        const auto pack = packs.find(n);
        if (pack == packs.end())
        {
            // Placeholders keep the numbers of the following packs.
            AddPlaceholders();
            DebugLog(fmt::format("File '{}' is missing", LevelPackFileName(n)));
        }
        else if (!engine::File::Exists(pack->second))
        {
            DebugLog(fmt::format("File [{}] doesn't exists", pack->second.string()));
        }
        else
        {
            AddPackLevels(i, pack->second);
        }
    }

    std::optional<LevelsMetaFile> meta;
    if (!metaText.empty())
    {
        meta = engine::PlainJson::FromText<LevelsMetaFile>(metaText);
    }
    // Reached for an absent meta as well as for one that does not parse; either way
    // m_currentLevelsMetaFile ends up filled.
    if (!meta)
    {
        meta = DefaultMeta();
        Vantu::Debug::LogWarning("Could not parse meta.json from Levels.zip.");
    }
    m_currentLevelsMetaFile = std::move(*meta);
    DebugLog(fmt::format("m_levelList.Levels.Count: {}", TotalLevelCount()));
    return TotalLevelCount() > 0;
}

std::optional<LevelOrder> LevelPackStore::ReadLevelOrder(const std::filesystem::path& archive, std::string& error)
{
    // Each way to fail returns nothing and leaves the reason in error, which AddPackLevels puts in
    // its log line.
    const std::unique_ptr<engine::ZipReader> zip = engine::ZipReader::OpenFile(archive, &error);
    if (!zip)
    {
        return std::nullopt;
    }
    if (!zip->HasEntry(LEVEL_ORDER_FILE))
    {
        error = fmt::format("it holds no {}", LEVEL_ORDER_FILE);
        return std::nullopt;
    }
    // The size limit bounds how much is unpacked for one entry.
    const std::optional<engine::Bytes> bytes = zip->ReadEntry(LEVEL_ORDER_FILE, &error, MAX_ENTRY_SIZE);
    if (!bytes)
    {
        return std::nullopt;
    }
    const std::optional<std::string> text = ConvertFromUtf8(*bytes);
    std::optional<LevelOrder> order = text ? engine::PlainJson::FromText<LevelOrder>(*text, &error) : std::nullopt;
    if (!text)
    {
        error = fmt::format("its {} holds no JSON object", LEVEL_ORDER_FILE);
    }
    else if (order && order->levels.empty())
    {
        error = fmt::format("its {} lists no level", LEVEL_ORDER_FILE);
        // A pack that lists no level is turned into a failure, so its places are held by
        // placeholders like those of an unreadable one.
        order.reset();
    }
    return order;
}

void LevelPackStore::AddPackLevels(int packIndex, const std::filesystem::path& archive)
{
    std::string error;
    const std::optional<LevelOrder> order = ReadLevelOrder(archive, error);
    if (!order)
    {
        // Placeholders keep the numbers: the next pack's levels must not take this pack's places.
        Vantu::Debug::LogError(fmt::format("[CoreManager] Level pack {} cannot be read ({}); its levels are left empty",
                                           archive.filename().string(), error),
                               true);
        AddPlaceholders();
        return;
    }
    // A short pack before this one shifts the numbering: its missing levels are taken from this one.
    const std::size_t skipped = m_levelList.Levels().size() % LEVEL_COUNT_IN_PACK;
    // After a legacy list of 25 levels, pack 3 has 25 % 10 = 5 entries skipped, and its sixth
    // level becomes level 26. When the list ends on a full pack, nothing is skipped.
    for (std::size_t k = skipped; k < order->levels.size(); ++k)
    {
        const std::string& name = order->levels[k];
        // emplace keeps an entry that is already there, so a name stays with the pack that brought
        // it first. A repeat within the same pack still gets its path, because the lookup by name
        // leads to the same archive; it is only warned about.
        const auto [known, added] = m_levelNameToLevelPackIndex.emplace(name, packIndex);
        if (!added && known->second != packIndex)
        {
            // The name finds the earlier pack's level: this place would play another level.
            Vantu::Debug::LogError(fmt::format("[CoreManager] Level name [{}] of {} is already a level of pack {}; "
                                               "its place is left empty",
                                               name, archive.filename().string(), known->second + 1),
                                   true);
            m_levelList.Add(std::string{});
            continue;
        }
        // The part before the slash is the pack's own name and the part after it names the entry:
        // "Forest/L7" is later read as "L7.json" from the pack that the name map gives.
        m_levelList.Add(fmt::format("{}/{}", order->originalLevelPack, name));
        if (!added)
        {
            Vantu::Debug::LogWarning(fmt::format("Level name [{}] already exists", name));
        }
    }
}

void LevelPackStore::AddPlaceholders()
{
    // An empty path makes LoadLevelFromCache skip every archive, so a level in such a place loads
    // as empty text.
    for (int k = 0; k < LEVEL_COUNT_IN_PACK; ++k)
    {
        m_levelList.Add(std::string{});
    }
}

bool LevelPackStore::GetLevelJsonByNumber(int levelNumber, const LevelLoaded& onLevelLoaded)
{
    // The callback, when there is one, is called on each way out, so a caller waiting for it also
    // hears of a failure, as empty text.
    if (TotalLevelCount() == 0)
    {
        Vantu::Debug::LogError("[CoreManager] No levels found");
        if (onLevelLoaded)
        {
            onLevelLoaded(std::string{});
        }
        return false;
    }
    if (levelNumber >= 1 && levelNumber <= TotalLevelCount())
    {
        // Kept only for a number inside the list; a refused request leaves the last one standing.
        m_lastLoadedLevelNumber = levelNumber;
        LoadLevelFromCache(m_levelList.GetLevelByIndex(levelNumber - 1), onLevelLoaded);
        // True means that the number is in range, not that text was found.
        return true;
    }
    if (onLevelLoaded)
    {
        onLevelLoaded(std::string{});
    }
    return false;
}

void LevelPackStore::GetLevelJsonByName(const std::string& levelName, const LevelLoaded& onLevelLoaded)
{
    LoadLevelFromCache(levelName, onLevelLoaded);
}

void LevelPackStore::LoadLevelFromCache(const std::string& levelPath, const LevelLoaded& onLevelLoaded)
{
    // Stored before any read, so it holds the path last asked for even when no text comes of it.
    m_lastLoadedLevelPath = levelPath;
    std::string text;
    // The legacy archive comes first and holds its entries under the full path, while a pack holds
    // them under the bare level name.
    if (const std::filesystem::path legacy = GetAssetPath(LEGACY_ARCHIVE, {});
        !levelPath.empty() && !legacy.empty() && engine::File::Exists(legacy))
    {
        if (std::optional<std::string> entry = ReadLevelEntry(legacy, levelPath + ".json"))
        {
            text = std::move(*entry);
            DebugLog("Loaded level json from " + legacy.string());
        }
    }
    if (text.empty() && !levelPath.empty())
    {
        const std::size_t slash = levelPath.find('/');
        std::string name = levelPath;
        if (slash != std::string::npos)
        {
            // Takes the part between the first and the second slash: "A/L7/x" gives "L7". Without
            // a second slash the count is far too large, and substr cuts it at the end of the
            // text.
            name = levelPath.substr(slash + 1, levelPath.find('/', slash + 1) - slash - 1);
        }
        int packIndex = -1;
        if (const auto found = m_levelNameToLevelPackIndex.find(name); found != m_levelNameToLevelPackIndex.end())
        {
            packIndex = found->second;
        }
        else
        {
            const std::vector<std::string>& levels = m_levelList.Levels();
            const auto position = std::find(levels.begin(), levels.end(), levelPath);
            if (position != levels.end())
            {
                packIndex = static_cast<int>(position - levels.begin());
            }
        }
        // Indexes start at 0 and file names at 1, so index 2 opens "LevelPack3.zip". A name found
        // nowhere keeps -1 and asks for number 0, which lies below the first pack.
        const std::filesystem::path archive = GetAssetPath(LevelPackFileName(packIndex + 1), LEVEL_PACK_PREFIX);
        if (!archive.empty() && engine::File::Exists(archive))
        {
            if (std::optional<std::string> entry = ReadLevelEntry(archive, name + ".json"))
            {
                text = std::move(*entry);
                DebugLog("Loaded level json from " + archive.string());
            }
        }
    }
    if (onLevelLoaded)
    {
        // Called before this method returns, with empty text when no archive had the level.
        onLevelLoaded(text);
    }
}

std::optional<std::string> LevelPackStore::ReadLevelEntry(const std::filesystem::path& archive,
                                                          const std::string& entry)
{
    const std::unique_ptr<engine::ZipReader> zip = engine::ZipReader::OpenFile(archive);
    if (!zip || !zip->HasEntry(entry))
    {
        return std::nullopt;
    }
    // The error text is dropped: for the callers a failed read is the same as a missing entry, and
    // they go on with their next source or with empty text.
    const std::optional<engine::Bytes> bytes = zip->ReadEntry(entry, nullptr, MAX_ENTRY_SIZE);
    return bytes ? ConvertFromUtf8(*bytes) : std::nullopt;
}

LevelsMetaFile LevelPackStore::DefaultMeta()
{
    // Filled by position, so the order must follow the fields of LevelsMetaFile: ID first, then
    // tag.
    return LevelsMetaFile{"revision_" + Vantu::BuildConfig::SvnRevision(),
                          "version_" + Vantu::BuildConfig::BuildVersion()};
}

void LevelPackStore::DebugLog(std::string_view message)
{
    Vantu::Debug::Log(fmt::format("[CoreManager] {}", message));
}

} // namespace VurOzaCore
