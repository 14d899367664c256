#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/io/Bytes.h"
#include "framework/assets/IRemoteAssets.h"
#include "level/data/LevelPackFiles.h"

namespace VurOzaCore
{

/// The level files of one folder: the "LevelPack" folder below it with "LevelPackMeta.json" and
/// the pack archives "LevelPack<n>.zip" of ten levels each, and the legacy files beside it. Builds
/// the ordered level list from them and hands out level texts by number or by name. Lookups read
/// the archive each time. In the cloud mode the files are the remote-asset service's copies.
class LevelPackStore
{
public:
    using LevelLoaded = std::function<void(const std::string& levelJson)>;

    static constexpr std::string_view LEVEL_PACK_PREFIX = "LevelPack";
    static constexpr std::string_view LEVEL_ORDER_FILE = "levels.json";
    static constexpr std::string_view LEVEL_PACK_META_FILE = "LevelPackMeta.json";
    /// The legacy layout: one archive of every level (with "meta.json"), its list and its groups.
    static constexpr std::string_view LEGACY_ARCHIVE = "Levels.zip";
    static constexpr std::string_view LEGACY_LEVEL_LIST = "Levels.json";
    static constexpr std::string_view LEGACY_LEVEL_GROUPS = "LevelGroups.json";
    static constexpr std::string_view LEGACY_META_ENTRY = "meta.json";
    /// The legacy files in their order.
    static constexpr std::array<std::string_view, 3> LevelFileNames{LEGACY_ARCHIVE, LEGACY_LEVEL_LIST,
                                                                    LEGACY_LEVEL_GROUPS};
    /// Pack numbers run from 1 to MAX_LEVEL_PACKS - 1.
    static constexpr int MAX_LEVEL_PACKS = 1000;
    static constexpr int LEVEL_COUNT_IN_PACK = 10;
    /// Larger archive entries are refused: no level text comes near it.
    static constexpr std::size_t MAX_ENTRY_SIZE = 16u * 1024u * 1024u;

    /// Where the cloud mode finds its files: the current login's asset service, or null.
    using RemoteAssets = std::function<Vantu::IRemoteAssets*()>;

    /// A store over `root`, the folder that holds the "LevelPack" folder (the user's data folder or
    /// the read-only app folder). Nothing is read until TryProcessLevelAssets.
    explicit LevelPackStore(std::filesystem::path root, RemoteAssets remoteAssets = {});

    /// The folder of the local files (the current user's data folder).
    void SetRoot(std::filesystem::path root) { m_root = std::move(root); }
    const std::filesystem::path& Root() const { return m_root; }

    /// Rebuilds the level list, the name map and the content meta from the level files, the cloud
    /// copies when `useVosselAssets` and the built-in levels are not forced; true when the list
    /// holds at least one entry (placeholders of missing packs count).
    bool TryProcessLevelAssets(bool useVosselAssets = false);
    /// Forces the local files until ClearForceUseBuiltInLevels, and processes them.
    bool TryProcessBuiltInLevels();
    void ClearForceUseBuiltInLevels() { m_forceUseBuiltInLevels = false; }
    bool ForceUseBuiltInLevels() const { return m_forceUseBuiltInLevels; }
    bool UseVosselLevelAssets() const { return m_useVosselLevelAssets; }
    /// Whether every named file is at hand (always in the local mode).
    bool DoesAssetsExists(const std::vector<std::string_view>& assetNames) const;
    /// The number after the first "LevelPack" up to the next "." (or the end); 0 when there is no
    /// such number or it does not fit an int.
    static int ParseNumberFromLevelPackName(std::string_view levelPackName);

    /// Passes the text of level `levelNumber` (from 1) to `onLevelLoaded`, the empty text when the
    /// level is missing; false when there is no such entry.
    bool GetLevelJsonByNumber(int levelNumber, const LevelLoaded& onLevelLoaded);
    /// Passes the text of the level with that path or name; the empty text when not found.
    void GetLevelJsonByName(const std::string& levelName, const LevelLoaded& onLevelLoaded);
    /// The fetch behind both lookups.
    void LoadLevelFromCache(const std::string& levelPath, const LevelLoaded& onLevelLoaded);

    /// The number of entries of the level list.
    int TotalLevelCount() const { return static_cast<int>(m_levelList.Levels().size()); }
    const LevelList& GetLevelList() const { return m_levelList; }
    /// The legacy groups file as the last processing read it; empty when it could not be read.
    const std::optional<LevelDifficultyGroups>& GetLevelDifficultyGroups() const { return m_levelDifficultyGroups; }
    /// Deletes each legacy file that exists in the root folder; true when no deletion failed (each
    /// failure logged). Nothing in the game calls it.
    bool RemoveLegacyLevelFiles() const;
    /// The meta of the last processing; the build's default meta when none could be read.
    const LevelsMetaFile& CurrentLevelsMetaFile() const { return m_currentLevelsMetaFile; }
    const std::string& LastLoadedLevelPath() const { return m_lastLoadedLevelPath; }
    int LastLoadedLevelNumber() const { return m_lastLoadedLevelNumber; }

    /// The path of a file in a folder below the root (an empty folder means the root itself); in
    /// the cloud mode the service's path of the asset (the folder ignored), empty when absent.
    std::filesystem::path GetAssetPath(std::string_view assetName, std::string_view assetFolder) const;
    /// The pack number a file name spells as LevelPackFileName does, or 0 for any other file.
    static int PackNumberOf(std::string_view fileName);
    /// The existing pack archives by number; `maxLevelPackNumber` is the highest (0 for none).
    std::map<int, std::filesystem::path> GetAllLevelPackNames(int& maxLevelPackNumber) const;
    /// The UTF-8 text of an archive entry without its byte-order mark, from its first "{" on;
    /// nullopt when it holds no "{".
    static std::optional<std::string> ConvertFromUtf8(engine::ByteSpan bytes);
    /// The archive name of pack n ("LevelPack12.zip").
    static std::string LevelPackFileName(int packNumber);

private:
    static void DebugLog(std::string_view message);
    /// The text of one entry of an archive; nullopt when the archive or the entry cannot be read.
    static std::optional<std::string> ReadLevelEntry(const std::filesystem::path& archive, const std::string& entry);
    /// A pack's level order; nullopt with the reason in error when the archive, its order entry or
    /// its text cannot be read or the order lists no level.
    static std::optional<LevelOrder> ReadLevelOrder(const std::filesystem::path& archive, std::string& error);
    /// The legacy list's entries and the legacy archive's meta text, where present.
    void ReadLegacyFiles(std::string& metaText);
    /// A legacy list file's record; nullopt when it is missing or cannot be read (logged).
    template <class Record>
    std::optional<Record> ReadLegacyRecord(std::string_view fileName) const;
    void AddPackLevels(int packIndex, const std::filesystem::path& archive);
    /// Empty entries for the places of a pack that is missing or cannot be read.
    void AddPlaceholders();
    static LevelsMetaFile DefaultMeta();

    std::filesystem::path m_root;
    RemoteAssets m_remoteAssets;
    bool m_useVosselLevelAssets = false;
    bool m_forceUseBuiltInLevels = false;
    LevelList m_levelList;
    std::optional<LevelDifficultyGroups> m_levelDifficultyGroups{std::in_place};
    std::unordered_map<std::string, int> m_levelNameToLevelPackIndex;
    LevelsMetaFile m_currentLevelsMetaFile;
    std::string m_lastLoadedLevelPath;
    int m_lastLoadedLevelNumber = 0;
};

} // namespace VurOzaCore
