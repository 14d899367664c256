#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/assets/IRemoteAssets.h"

namespace VurOzaCore
{

/// Keeps the level packs of the user's folder up to date: after each login attempt it compares the
/// remote checksums of the wanted level files (six packs from the player's, the meta and the legacy
/// files) with the device's copies, downloads what is missing or stale and has the level files
/// processed from the cloud copies; when that gives no level list it copies the built-in packs
/// into the user's folder and has them processed instead. One download runs at a time.
class LevelPackDownloader
{
public:
    /// Processes the level files, from the cloud copies when asked; true when a list came of it.
    using ProcessLevelAssets = std::function<bool(bool useVosselAssets)>;

    static constexpr int DOWNLOAD_WINDOW_PACKS = 6;

    /// `builtInFolder` holds the app's "LevelPack" folder; `userFolder` answers the current user's
    /// data folder at each use; `currentLevel` the player's saga level; `now` seconds for the logs.
    LevelPackDownloader(Vantu::IRemoteAssetSource* source, std::filesystem::path builtInFolder,
                        std::function<std::filesystem::path()> userFolder, std::function<int()> currentLevel,
                        ProcessLevelAssets process, std::function<double()> now);

    bool IsDownloadingLevelFiles() const { return m_isDownloadingLevelFiles; }
    bool IsCopyingLevelFiles() const { return m_isCopyingLevelFiles; }
    /// The files of the running download and whether each has arrived; null between runs.
    const std::map<std::string, bool>* DownloadedLevelFiles() const
    {
        return m_downloadedLevelFiles ? &*m_downloadedLevelFiles : nullptr;
    }

    /// Starts the download routine on the game-scope runner and returns.
    void TryDownloadLevels(bool downloadAllLevelAssets);
    engine::Routine DownloadLevels(bool downloadAllLevelAssets);
    /// Copies the built-in packs (and meta) the user's folder lacks; stops at the first missing one.
    engine::Routine TryCopyBuiltInLevels();
    /// The pack of the player's current level: levels 1 to 10 are pack 1.
    int GetCurrentLevelPackNumber() const;
    /// Whether an asset the service offers is fetched with that pack window (both ends included).
    static bool IsWantedAsset(const std::string& name, bool downloadAllLevelAssets, int lowestPack, int highestPack);

private:
    /// What one download run waits for; shared with the service's callbacks, which may outlive it.
    struct Request
    {
        bool waiting = true;
        std::map<std::string, std::string> remoteHashes;
    };

    /// Whether the service answered the request, or was replaced by a new login (and never will).
    bool Answered(const Request& request, const Vantu::IRemoteAssets* assets) const;
    /// Asks the service for the wanted files' checksums and downloads those that are stale.
    engine::Routine UpdateFromCloud(Vantu::IRemoteAssets* assets, bool downloadAllLevelAssets, int lowest, int highest,
                                    double start);
    /// Downloads the files, marking each as it arrives, until the service answers.
    engine::Routine DownloadFiles(Vantu::IRemoteAssets* assets, std::vector<std::string> stale, double start);
    /// The wanted files whose device copy is missing or differs, marked not arrived.
    std::vector<std::string> StaleFiles(Vantu::IRemoteAssets& assets, const std::map<std::string, std::string>& hashes);
    /// Copies one built-in file unless the target is a usable copy; false (logged for a pack) when it
    /// cannot be read or written.
    bool CopyBuiltInFile(const std::filesystem::path& source, const std::filesystem::path& target, bool isPack,
                         int& copied);
    std::string Elapsed(double start) const;

    Vantu::IRemoteAssetSource* m_source;
    std::filesystem::path m_builtInFolder;
    std::function<std::filesystem::path()> m_userFolder;
    std::function<int()> m_currentLevel;
    ProcessLevelAssets m_process;
    std::function<double()> m_now;
    bool m_isDownloadingLevelFiles = false;
    bool m_isCopyingLevelFiles = false;
    std::optional<std::map<std::string, bool>> m_downloadedLevelFiles;
};

} // namespace VurOzaCore
