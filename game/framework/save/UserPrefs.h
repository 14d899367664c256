#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Routine.h"
#include "engine/io/Json.h"
#include "framework/events/LoginListener.h"
#include "framework/kernel/ManagerAsset.h"
#include "framework/save/CryptoUtility.h"
#include "framework/save/IUserPrefs.h"
#include "framework/save/PrefsJson.h"
#include "framework/save/SaveFile.h"
#include "framework/save/SaveSecrets.h"

namespace Vantu::IO
{

/// The player's save data: per user id a map of small values kept in that user's encrypted
/// "prefs.json" (see SaveFile), read once per user and written at the end of the frame in which
/// it changed; a user whose write fails stays changed and is retried at each end of frame. Before the
/// backend login the user is a local one ("Local-" + GUID); at login (the run's login service's
/// notice, listened to from Init to Reset) the account id takes over and a local user's folder moves
/// to it. Main thread only.
class UserPrefs : public ManagerAsset, public IUserPrefs
{
public:
    static constexpr std::string_view PREFS_FILE_NAME = "prefs.json";
    static constexpr std::string_view LOCAL_USER_PREFIX = "Local-";

    /// Optional subfolder of the persistent folder used as the data root (configuration).
    std::string TestUsersFolder;

    /// Starts the save data: secrets, current user, version migration, the save routine; then
    /// `onInitDone(type of this)`. Does nothing when already initialised. Without readable
    /// secrets it logs an error and reports done uninitialised, touching no file; so it does when
    /// the current user's file is there but cannot be read. Without a stored user id it opens the
    /// user with the most recently written readable save (logged), and only without one makes a
    /// new local user.
    void Init(const InitDone& onInitDone) override;
    /// Nothing to prepare: Reset writes.
    void BeforeReset() override {}
    /// Writes what changed, stops listening for logins, then forgets the user, every written map and
    /// the data root. Maps whose write failed are kept for the next Init, which takes them over the
    /// files (the run's preference store still names their user when its file was not written).
    void Reset() override;

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    bool HasString(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) override;
    void SetLong(std::string_view key, std::int64_t value) override;
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
    /// Runs the before-save handlers (when there is a user), then writes each changed user's file;
    /// a user stays changed until its write succeeds. The first failed write since the last full
    /// write or Reset raises the disk-error channel.
    void Save() override;
    /// Deletes the data root with every user's data and starts a new local user.
    void DeleteAll() override;
    void DeleteKey(std::string_view key) override;

    /// The same operations on the map of `userId` instead of the current user's.
    std::string GetString(std::string_view userId, std::string_view key, std::string_view defaultValue);
    bool HasString(std::string_view userId, std::string_view key);
    void SetString(std::string_view userId, std::string_view key, std::string_view value);
    std::int32_t GetInt(std::string_view userId, std::string_view key, std::int32_t defaultValue);
    void SetInt(std::string_view userId, std::string_view key, std::int32_t value);
    std::int64_t GetLong(std::string_view userId, std::string_view key, std::int64_t defaultValue);
    void SetLong(std::string_view userId, std::string_view key, std::int64_t value);
    void SetFloat(std::string_view userId, std::string_view key, float value);
    float GetFloat(std::string_view userId, std::string_view key, float defaultValue);
    void DeleteKey(std::string_view userId, std::string_view key);

    /// The login notice's listener (a backend login succeeded): the account id becomes the user
    /// id. A local user's map moves to the account in memory; when the account has no folder yet,
    /// the map is written under the account's key into the local folder and the folder is moved to
    /// the account only once that copy is in place (the pending move is remembered, so a start after
    /// a kill ends it); so does the save of the account that the notice's `takesOverUserId` names
    /// (the backend lost it). An account folder that exists is used as it is. A switch from another
    /// account first saves that account (its before-save handlers run, then are dropped: their
    /// owners must load again). An empty or invalid account id changes nothing (logged).
    virtual void OnVosselLogin(const LoginNotice& login);
    /// Reads the user's own file into the cache unless cached; answers whether a map is cached.
    /// An unreadable or unparsable file gives an empty map (it is kept aside first); when it cannot
    /// be read or kept aside the map stays empty and the user's writes are refused for the run.
    virtual bool LoadUserData(std::string_view userId);
    /// Writes the user's cached map to that user's own file with that user's cipher; answers
    /// whether it is on disk (true when no map is cached, as there is nothing to lose). The first
    /// failure of a run of failures is logged, and the success that ends it.
    virtual bool SaveUserData(std::string_view userId);

    int AddOnBeforeSave(std::function<void()> handler) override;
    void RemoveOnBeforeSave(int handle) override;

    /// The key's JSON text parsed into a T; nothing when the key is absent or the text does not
    /// parse (logged without the text, which is the player's data).
    template <class T>
    std::optional<T> Deserialize(std::string_view context, std::string_view key)
    {
        if (!HasString(key))
        {
            return std::nullopt;
        }
        std::string text = GetString(key, {});
        std::optional<nlohmann::json> json = engine::Json::Parse(text);
        if (!json)
        {
            LogDeserializationError(context, "not valid JSON", text.size());
            return std::nullopt;
        }
        try
        {
            return json->get<T>();
        }
        catch (const std::exception& exception)
        {
            LogDeserializationError(context, exception, text.size());
            return std::nullopt;
        }
    }

    /// The user's map as the file's JSON text ("{}" when none is cached).
    std::string GetUserDataAsJson(std::string_view userId) const;
    /// Deletes the current user's folder and forgets the user (only when initialised); until the
    /// next Init every get answers its default and every set does nothing.
    void DeleteCurrentUser();
    /// Drops every cached map without writing.
    void ClearCache();
    /// The number of user folders whose names do not begin with "Local" (each logged).
    int CountNonLocalUsers() const;
    /// Compares dotted version texts part by part as integers (a part that does not parse counts
    /// as 0) over the parts both have: 1, 0 or -1.
    static int CompareVersionString(std::string_view v1, std::string_view v2);
    /// Whether the text can name a user folder: not empty, no separators, not "." or "..".
    static bool IsValidUserId(std::string_view userId);

    const std::string& CurrentUserId() const { return m_currentUserId; }
    /// The data root joined with the user id.
    std::filesystem::path GetUserDataPath(std::string_view userId) const;
    std::filesystem::path UserDataPath() const { return GetUserDataPath(m_currentUserId); }
    std::filesystem::path PrefsFilePath() const { return UserDataPath() / PREFS_FILE_NAME; }
    const std::string& ClientPreviousVersion() const { return m_clientPreviousVersion; }
    const std::string& ClientCurrentVersion() const { return m_clientCurrentVersion; }
    /// Initialised, and the previous start ran a lower version than this one.
    bool HasVersionBeenUpdated() const;

    void OnDisable() override;

protected:
    /// Asked before each change the save data makes to the disk (a save file's write steps, the
    /// folder move, a preference save); false stops it there, as a kill would. True unless the
    /// run's DiskFaults make the user data folder read-only.
    virtual bool BeforeDiskStep(std::string_view step);

private:
    /// Ends a first login's folder move that a killed run left pending: moves the local folder when
    /// the account has none, and reads a moved save that the account's key cannot read with the
    /// local key (written again under the account's key).
    void FinishPendingMove();
    /// BeforeDiskStep with the error text of a refused step.
    bool DiskStep(std::string_view step, std::string* error);
    /// Raises the disk-error channel (when the game has one).
    void RaiseDiskError();
    /// Writes the preferences unless BeforeDiskStep stops it; whether they were written.
    bool SavePlatformPreferences();
    engine::Routine SaveRoutine();
    void TryUpdatePrefs();
    void ComputeDataRoot();
    std::string NewLocalUserId() const;
    /// The user whose folder holds the most recently written save that reads back with values;
    /// "" when there is none.
    std::string FindLatestUser();
    /// The cipher of a user's pass phrase, derived once per user id; null without secrets.
    const CryptoUtility* CipherFor(std::string_view userId);
    const PrefsValue* Find(std::string_view userId, std::string_view key);
    void Set(std::string_view userId, std::string_view key, PrefsValue value);
    void SavePlatformPreference(std::string_view key, std::string_view value);
    static void LogDeserializationError(std::string_view context, const std::exception& exception,
                                        std::size_t textSize);
    static void LogDeserializationError(std::string_view context, std::string_view error, std::size_t textSize);

    std::filesystem::path m_persistentDataPath;
    std::string m_currentUserId;
    /// The disk-error channel was raised for the failures since the last full write or Reset.
    bool m_diskErrorRaised = false;
    std::unordered_map<std::string, PrefsValues> m_usersData;
    std::set<std::string, std::less<>> m_changedUserIds;
    /// Each loaded user's text as last put in place by this run: a save that would write the same
    /// text again (a value set to what it was) leaves the file as it is. Dropped with the user's
    /// loaded data, so anything that moves or deletes the files writes afresh.
    std::unordered_map<std::string, std::string> m_writtenTexts;
    /// Users whose last write failed, so that retries do not log again.
    std::set<std::string, std::less<>> m_failingUserIds;
    /// Users whose file could not be read or kept aside: never written over during this run.
    std::map<std::string, SaveFile::ReadOutcome, std::less<>> m_refusedUserIds;
    std::optional<SaveSecrets> m_secrets;
    std::map<std::string, std::unique_ptr<CryptoUtility>, std::less<>> m_cryptoUtilities;
    std::vector<std::pair<int, std::function<void()>>> m_onBeforeSave;
    int m_nextHandle = 1;
    std::string m_clientPreviousVersion;
    std::string m_clientCurrentVersion;
    engine::Coroutine m_saveRoutine;
    LoginListener<const LoginNotice&> m_loginListener{&ILoginService::onLoggedIn};
};

} // namespace Vantu::IO
