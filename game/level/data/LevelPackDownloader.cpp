/*
 * Runs one coroutine per update that refreshes the user's level files and then hands them to the
 * m_process callback. DownloadLevels waits out a login in progress, then UpdateFromCloud asks for
 * checksums, StaleFiles picks the files that differ and DownloadFiles fetches them; whatever the
 * cloud part gave, processing follows, with a copy of the built-in packs as the second try. The
 * service answers through callbacks, so each request lives in a shared Request that the coroutine
 * polls once a frame. m_isDownloadingLevelFiles keeps runs from overlapping, and
 * m_downloadedLevelFiles exists only while a run is going.
 */
#include "level/data/LevelPackDownloader.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/ZipReader.h"
#include "framework/kernel/Debug.h"
#include "framework/routines/Coroutines.h"
#include "level/data/LevelPackStore.h"

namespace VurOzaCore
{

namespace
{
void DebugLog(std::string_view message)
{
    Vantu::Debug::Log(fmt::format("[CoreManager] {}", message));
}

bool IsLegacyFile(std::string_view name)
{
    return name == LevelPackStore::LEGACY_ARCHIVE || name == LevelPackStore::LEGACY_LEVEL_LIST ||
           name == LevelPackStore::LEGACY_LEVEL_GROUPS;
}

/// Writes beside the target and moves the copy over it, without flushing either to the disk.
bool CopyInPlace(const std::filesystem::path& target, engine::ByteSpan bytes, std::string& error)
{
    // The suffix follows the full name, "LevelPack3.zip.copy", so a copy left behind by a failed
    // replace no longer ends in ".zip" and PackNumberOf does not take it for a pack. The target
    // itself is untouched until the whole copy is written.
    std::filesystem::path copy = target;
    copy += ".copy";
    return engine::File::WriteAllBytes(copy, bytes, &error) && engine::File::Replace(copy, target, &error);
}
} // namespace

LevelPackDownloader::LevelPackDownloader(Vantu::IRemoteAssetSource* source, std::filesystem::path builtInFolder,
                                         std::function<std::filesystem::path()> userFolder,
                                         std::function<int()> currentLevel, ProcessLevelAssets process,
                                         std::function<double()> now)
    : m_source(source),
      m_builtInFolder(std::move(builtInFolder)),
      m_userFolder(std::move(userFolder)),
      m_currentLevel(std::move(currentLevel)),
      m_process(std::move(process)),
      m_now(std::move(now))
{}

int LevelPackDownloader::GetCurrentLevelPackNumber() const
{
    // Without a callback the player counts as being on level 1. The subtraction puts the last
    // level of a pack in that pack: level 10 gives 9 / 10 + 1 = 1, level 11 gives 10 / 10 + 1 = 2.
    const int level = m_currentLevel ? m_currentLevel() : 1;
    return (level - 1) / LevelPackStore::LEVEL_COUNT_IN_PACK + 1;
}

bool LevelPackDownloader::IsWantedAsset(const std::string& name, bool downloadAllLevelAssets, int lowestPack,
                                        int highestPack)
{
    // The meta and the legacy files are wanted whatever the window is.
    if ((downloadAllLevelAssets && name.starts_with(LevelPackStore::LEVEL_PACK_PREFIX)) ||
        name == LevelPackStore::LEVEL_PACK_META_FILE || IsLegacyFile(name))
    {
        return true;
    }
    // A name without a pack number parses as 0, which lies below any window that starts at pack 1
    // or later. In the download-all case the prefix test above has already decided, so the window
    // is not consulted.
    const int pack = LevelPackStore::ParseNumberFromLevelPackName(name);
    return !downloadAllLevelAssets && pack >= lowestPack && pack <= highestPack;
}

std::string LevelPackDownloader::Elapsed(double start) const
{
    // Without a clock each log line shows 0.00; the time has no other use than the logs.
    return fmt::format("{:.2f}", m_now ? m_now() - start : 0.0);
}

void LevelPackDownloader::TryDownloadLevels(bool downloadAllLevelAssets)
{
    Vantu::Coroutines::Run(DownloadLevels(downloadAllLevelAssets));
}

std::vector<std::string> LevelPackDownloader::StaleFiles(Vantu::IRemoteAssets& assets,
                                                         const std::map<std::string, std::string>& hashes)
{
    // Needs m_downloadedLevelFiles to be set, which DownloadLevels does before it asks the cloud.
    // An empty local checksum means there is no copy to compare, so the file is fetched. Only
    // stale files enter the map, hence a file that is already current never shows up as part of
    // the run.
    std::vector<std::string> stale;
    for (const auto& [name, remote] : hashes)
    {
        const std::string local = assets.GetChecksum(name);
        DebugLog(fmt::format("{}: localHash({}) -> vosselHash({})", name, local.empty() ? "NULL" : local, remote));
        if (local.empty() || local != remote)
        {
            stale.push_back(name);
            m_downloadedLevelFiles->emplace(name, false);
        }
    }
    return stale;
}

bool LevelPackDownloader::Answered(const Request& request, const Vantu::IRemoteAssets* assets) const
{
    // A new login replaces the service, and a replaced service never answers: stop waiting then.
    return !request.waiting || m_source->GetAssets() != assets;
}

engine::Routine LevelPackDownloader::DownloadLevels(bool downloadAllLevelAssets)
{
    // A copy in progress is waited for, while a download in progress ends this call. The download
    // check comes after the wait because another run may have started during it, and no suspension
    // lies between that check and setting the flag, so two waiting calls cannot both go on.
    while (m_isCopyingLevelFiles)
    {
        co_await engine::NextFrame{};
    }
    if (m_isDownloadingLevelFiles)
    {
        co_return;
    }
    m_isDownloadingLevelFiles = true;
    const int lowest = downloadAllLevelAssets ? 1 : GetCurrentLevelPackNumber();
    // Both ends are included: a player on level 25 is in pack 3, and six packs from there are 3 to
    // 8.
    const int highest = downloadAllLevelAssets ? LevelPackStore::MAX_LEVEL_PACKS : lowest + DOWNLOAD_WINDOW_PACKS - 1;
    // Starts an empty map for this run; StaleFiles fills it and the progress callback marks the
    // arrivals.
    m_downloadedLevelFiles.emplace();
    const double start = m_now ? m_now() : 0.0;
    DebugLog("Wait for vossel login");
    // Only a login under way is worth waiting for. When it fails, or none was started, the loop
    // ends and the run goes on with the files already on the device.
    while (m_source != nullptr && !m_source->IsLoggedIn() && m_source->IsLoginInProgress())
    {
        co_await engine::NextFrame{};
    }
    if (Vantu::IRemoteAssets* assets = m_source != nullptr && m_source->IsLoggedIn() ? m_source->GetAssets() : nullptr)
    {
        co_await UpdateFromCloud(assets, downloadAllLevelAssets, lowest, highest, start);
    }

    DebugLog("Done downloading levels");
    // Processing runs even when nothing was downloaded, since files from an earlier run may still
    // give a list. Only when they give none are the built-in packs copied, and the second call
    // then reads those local copies.
    if (!m_process(true))
    {
        co_await TryCopyBuiltInLevels();
        if (!m_process(false))
        {
            Vantu::Debug::LogError("[CoreManager] Failed to process level files");
        }
    }
    // Cleared only after processing and copying, so IsDownloadingLevelFiles covers the whole run
    // and a second call in the meantime returns at once.
    m_isDownloadingLevelFiles = false;
    m_downloadedLevelFiles.reset();
}

engine::Routine LevelPackDownloader::UpdateFromCloud(Vantu::IRemoteAssets* assets, bool downloadAllLevelAssets,
                                                     int lowest, int highest, double start)
{
    // The callbacks hold their own reference to the request and do not touch this object or the
    // coroutine's frame, so a late answer still writes to live memory.
    auto metadata = std::make_shared<Request>();
    DebugLog("Start downloading level assets");
    assets->LoadMetadata(
        [metadata, downloadAllLevelAssets, lowest, highest](const std::map<std::string, std::string>& hashes) {
            for (const auto& [name, hash] : hashes)
            {
                if (IsWantedAsset(name, downloadAllLevelAssets, lowest, highest))
                {
                    metadata->remoteHashes[name] = hash;
                }
            }
            // Cleared after the hashes are stored, because the waiting loop goes on to read them
            // as soon as it sees the flag down.
            metadata->waiting = false;
        },
        [metadata](const std::vector<std::string>&, const std::vector<std::string>&, Vantu::IRemoteAssets::ErrorCode,
                   const std::string& message) {
            DebugLog(message);
            metadata->waiting = false;
        });
    while (!Answered(*metadata, assets))
    {
        co_await engine::NextFrame{};
    }
    // The wait also ends when a new login has replaced the service, so the pointer is compared
    // again before it is used. A replaced service and a failed metadata request both end in an
    // empty list, and nothing is downloaded.
    std::vector<std::string> stale =
        m_source->GetAssets() == assets ? StaleFiles(*assets, metadata->remoteHashes) : std::vector<std::string>{};
    if (stale.empty())
    {
        DebugLog("No level file downloads needed");
        co_return;
    }
    // The list is moved into a by-value parameter, so the download coroutine's own frame holds the
    // names while it is suspended.
    co_await DownloadFiles(assets, std::move(stale), start);
}

engine::Routine LevelPackDownloader::DownloadFiles(Vantu::IRemoteAssets* assets, std::vector<std::string> stale,
                                                   double start)
{
    for (const std::string& name : stale)
    {
        DebugLog(fmt::format("({}) Starting to download {}", Elapsed(start), name));
    }
    // The callbacks may come after this routine has gone: they share the request with it.
    auto download = std::make_shared<Request>();
    // Captures this for the clock, so the downloader has to outlive the callbacks that use it.
    const auto elapsed = [this, start] { return Elapsed(start); };
    assets->Load(
        stale,
        [download, elapsed](const std::map<std::string, std::string>&) {
            DebugLog(fmt::format("({}) Succeeded downloading Levels", elapsed()));
            download->waiting = false;
        },
        [download, elapsed](const std::vector<std::string>&, const std::vector<std::string>&,
                            Vantu::IRemoteAssets::ErrorCode, const std::string&) {
            DebugLog(fmt::format("({})Error downloading Levels", elapsed()));
            download->waiting = false;
        },
        [this, elapsed](const std::map<std::string, std::string>& downloaded, const std::vector<std::string>&,
                        double total, double now) {
            for (const auto& [name, path] : downloaded)
            {
                // The map is gone once the run has ended, and progress reported after that is
                // ignored.
                if (!m_downloadedLevelFiles)
                {
                    return;
                }
                // A file already marked is passed over, so one that is reported again is logged
                // once.
                if (auto file = m_downloadedLevelFiles->find(name);
                    file != m_downloadedLevelFiles->end() && !file->second)
                {
                    // The byte counts are divided by 1024 for the log: 2048 bytes print as 2.00
                    // kB.
                    file->second = true;
                    DebugLog(fmt::format("({})Downloaded file {}, {:.2f} kB of {:.2f} kB left", elapsed(), name,
                                         now / 1024.0, total / 1024.0));
                }
            }
        });
    while (!Answered(*download, assets))
    {
        co_await engine::NextFrame{};
    }
}

bool LevelPackDownloader::CopyBuiltInFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                          bool isPack, int& copied)
{
    if (engine::File::Exists(target))
    {
        // A pack that is no archive any more (cut short, overwritten) is replaced; a meta is kept.
        if (!isPack || engine::ZipReader::OpenFile(target) != nullptr)
        {
            return true;
        }
    }
    std::string error;
    const std::optional<engine::Bytes> bytes = engine::File::ReadAllBytes(source, &error);
    // An empty file counts as unreadable, and since the read itself then gave no error text, the
    // message says so. A built-in meta that cannot be read is passed over without a log.
    if (!bytes || bytes->empty())
    {
        if (isPack)
        {
            Vantu::Debug::LogError(fmt::format("[CoreManager] Built-in level pack {} cannot be read: {}",
                                               source.filename().string(), error.empty() ? "it is empty" : error));
        }
        return false;
    }
    // A pack is a copy of the app folder's, checked at every start, so it needs no flush to the disk:
    // one that a crash leaves cut short is no archive and is copied again. The meta is kept as it is,
    // so it goes through the flushed write.
    if (!(isPack ? CopyInPlace(target, *bytes, error) : engine::File::WriteAtomic(target, *bytes, &error)))
    {
        Vantu::Debug::LogError(fmt::format("[CoreManager] Caught exception while trying to copy {}:\n{}",
                                           isPack ? "built-in levels" : LevelPackStore::LEVEL_PACK_META_FILE, error));
        return false;
    }
    // Only packs are counted, so the closing log line does not include the meta.
    copied += isPack ? 1 : 0;
    return true;
}

engine::Routine LevelPackDownloader::TryCopyBuiltInLevels()
{
    DebugLog("Starting TryCopyBuiltInLevels");
    m_isCopyingLevelFiles = true;
    int copied = 0;
    // Both sides use a folder named by the pack prefix, the same one LevelPackStore looks in below
    // its root.
    const std::filesystem::path sourceFolder = m_builtInFolder / LevelPackStore::LEVEL_PACK_PREFIX;
    const std::filesystem::path targetFolder = m_userFolder() / LevelPackStore::LEVEL_PACK_PREFIX;
    std::string error;
    // Without a target folder no file is tried, but the end of the routine is still reached, which
    // clears the copying flag that DownloadLevels waits on.
    if (!engine::Directory::Exists(targetFolder) && !engine::Directory::Create(targetFolder, &error))
    {
        Vantu::Debug::LogError(
            fmt::format("[CoreManager] Couldn't create new directory [{}]\n{}", targetFolder.string(), error));
    }
    else
    {
        // Each pack on its own: one missing or uncopyable pack leaves the others.
        for (const std::filesystem::path& source : engine::Directory::GetFiles(sourceFolder, false, &error))
        {
            const std::string name = source.filename().string();
            // Takes only names in the exact spelling of a pack; the meta in the same folder gives
            // 0 here and is copied separately after the loop.
            if (LevelPackStore::PackNumberOf(name) != 0)
            {
                CopyBuiltInFile(source, targetFolder / name, true, copied);
            }
        }
        CopyBuiltInFile(sourceFolder / LevelPackStore::LEVEL_PACK_META_FILE,
                        targetFolder / LevelPackStore::LEVEL_PACK_META_FILE, false, copied);
    }
    DebugLog(fmt::format("Copied {} built-in level packs", copied));
    m_isCopyingLevelFiles = false;
    co_return;
}

} // namespace VurOzaCore
