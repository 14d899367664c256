/*
 * Keeps each user's preferences as a map in memory, backed by one encrypted JSON file in that
 * user's folder. Init comes first: it loads the secrets, chooses the current user, ends an
 * interrupted folder move and loads the data. Getters and setters go through LoadUserData, which
 * fills the map from disk on first use; setters only mark the user as changed, and a coroutine
 * writes changed users at the end of the frame. A failed write keeps its mark and is tried again.
 * A login either moves the current user's save to the account or switches to the account's own.
 */
#include "framework/save/UserPrefs.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <type_traits>

#include "engine/core/Runtime.h"
#include "engine/io/Directory.h"
#include "engine/io/Guid.h"
#include "framework/events/GameEvent.h"
#include "framework/events/IErrorHandler.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"
#include "framework/routines/Coroutines.h"
#include "framework/save/DiskFaults.h"
#include "framework/save/PlatformPreferences.h"
#include "framework/save/SaveFile.h"
#include "framework/utilities/DateTimeUtils.h"

namespace Vantu::IO
{

namespace
{
// The user and customer ids and the move marker are kept in the platform preference store, not in
// a save file: they must be readable before a user is chosen, as the user id decides both the
// folder and the key.
constexpr std::string_view LAST_USER_ID = "LastUserId";
constexpr std::string_view LAST_CUSTOMER_ID = "LastCustomerId";
constexpr std::string_view PREVIOUS_CUSTOMER_ID = "PreviousCustomerId";
// The local user whose folder a first login is moving to the account in LastUserId.
constexpr std::string_view MOVING_USER_ID = "MovingLocalUserId";
// Unlike the ids above, the version and the two counters are stored in the current user's own map
// and so travel with the save when it moves to an account.
constexpr std::string_view LAST_VERSION = "LastVersion";
constexpr std::string_view RETRY_COUNT = "CoreManagerLevelRetryCount";
constexpr std::string_view SESSION_COUNT = "VosselSessionCount";
constexpr std::string_view DEFAULT_VERSION = "0.0.0";
constexpr std::string_view RETRY_MIGRATION_VERSION = "1.2.0";

std::int64_t NowSeconds()
{
    return DateTimeUtils::ToSecondsSinceEpoch(
        std::chrono::time_point_cast<DateTimeTicks>(std::chrono::system_clock::now()));
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

int ParseVersionPart(std::string_view part)
{
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be a number: "12" gives 12, while "2b" stops at the b and an empty part
    // fails to parse, so both count as 0.
    return error == std::errc{} && end == part.data() + part.size() ? value : 0;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;)
    {
        std::size_t end = text.find(separator, start);
        // For the last part end is npos, and substr cuts the oversized count at the end of the
        // text. "1.2.0" gives three parts; an empty text gives one empty part, so the result is
        // never empty.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
        {
            return parts;
        }
        start = end + 1;
    }
}

// A 32-bit getter accepts any integer that fits, so a value written by SetInt and read back from
// the file (or stored by SetLong within range) reads the same.
std::optional<std::int64_t> AsInteger(const PrefsValue& value)
{
    if (const auto* v = std::get_if<std::int32_t>(&value))
    {
        return *v;
    }
    if (const auto* v = std::get_if<std::int64_t>(&value))
    {
        return *v;
    }
    return std::nullopt;
}

/// Whether the folder holds the save file or a side file left by an interrupted write of it.
bool HoldsSaveFile(const std::filesystem::path& folder)
{
    const std::vector<std::filesystem::path> files = engine::Directory::GetFiles(folder);
    return std::any_of(files.begin(), files.end(), [](const std::filesystem::path& file) {
        // A prefix test is enough because SaveFile builds side-file names by adding to the save
        // file's name. Copies kept aside match too, which costs FindLatestUser no more than a key
        // and a failed or older read.
        return file.filename().string().starts_with(UserPrefs::PREFS_FILE_NAME);
    });
}
} // namespace

void UserPrefs::Init(const InitDone& onInitDone)
{
    if (IsInit())
    {
        return;
    }
    m_secrets = SaveSecrets::Load(GetRuntime().GetApplication().DataPath());
    if (!m_secrets)
    {
        Debug::LogError("[UserPrefs] No save secrets: the save data stays closed", true);
        // The callback is also called when Init fails, so that a start-up waiting for it can go
        // on; IsInit stays false, and that is how the two results differ.
        onInitDone(typeid(*this));
        return;
    }
    SetIsInit(true);
    // Every user folder is built below this root, so it must be set before the search for users
    // and the first load.
    ComputeDataRoot();

    engine::PreferenceStore& preferences = PlatformPreferences::Of(GetRuntime()).Store();
    const std::string storedUserId = preferences.GetString(LAST_USER_ID);
    m_currentUserId = storedUserId;
    // The id becomes a folder name. A damaged value such as "a/b" is refused here and then treated
    // like a missing one: the search below runs, and the store gets the id that was chosen
    // instead.
    if (!m_currentUserId.empty() && !IsValidUserId(m_currentUserId))
    {
        Debug::LogError("[UserPrefs] Refused invalid stored user id", true);
        m_currentUserId.clear();
    }
    if (m_currentUserId.empty())
    {
        // A lost or damaged preference file must not orphan the player who is still on disk.
        m_currentUserId = FindLatestUser();
        if (!m_currentUserId.empty())
        {
            Debug::LogError("[UserPrefs] No stored user id; opened " + m_currentUserId +
                                ", the user with the most recently written save",
                            true);
        }
    }
    if (m_currentUserId.empty())
    {
        m_currentUserId = NewLocalUserId();
    }
    // Written only when the choice differs from what was stored, so an ordinary start does not
    // touch the preference file here.
    if (m_currentUserId != storedUserId)
    {
        SavePlatformPreference(LAST_USER_ID, m_currentUserId);
    }
    CipherFor(m_currentUserId); // derived once now rather than on the first read
    // Must come before LoadUserData: reading a missing file creates the account's folder with a
    // placeholder, and FinishPendingMove moves the local folder only while the account has none.
    FinishPendingMove();
    LoadUserData(m_currentUserId);
    auto refused = m_refusedUserIds.find(m_currentUserId);
    // Only a read error closes the save data. After NotKeptAside the run goes on with an empty map
    // whose writes SaveUserData refuses, so the file on disk stays as it is.
    if (refused != m_refusedUserIds.end() && refused->second == SaveFile::ReadOutcome::ReadError)
    {
        Debug::LogError("[UserPrefs] The current user's save file cannot be read: the save data stays closed", true);
        // Takes back what was set above. A map left in the cache would make LoadUserData answer at
        // once on a later Init, and the file would not be tried again.
        m_currentUserId.clear();
        m_usersData.clear();
        m_writtenTexts.clear();
        m_refusedUserIds.clear();
        SetIsInit(false);
        onInitDone(typeid(*this));
        return;
    }
    TryUpdatePrefs();

    // Reset leaves the save routine running, so the one from an earlier Init is stopped here;
    // otherwise two of them would save side by side after a restart.
    GetRuntime().StopCoroutine(m_saveRoutine);
    m_saveRoutine = Coroutines::Run(SaveRoutine());
    if (ILoginService* login = ILoginService::Of(GetRuntime()))
    {
        m_loginListener.Listen(*login, [this](const LoginNotice& notice) { OnVosselLogin(notice); });
    }
    onInitDone(typeid(*this));
}

void UserPrefs::Reset()
{
    // Save needs the current user for its handlers and the data root for its writes, so it must
    // run before both are cleared below.
    Save();
    m_loginListener.Stop();
    // Maps whose write failed stay cached and changed, so the next Init takes them over the older
    // files (the disk-error popup's relogin resets the save data while its folder refuses writes).
    std::erase_if(m_usersData, [this](const auto& user) { return !m_changedUserIds.contains(user.first); });
    m_currentUserId.clear();
    m_persistentDataPath.clear();
    m_writtenTexts.clear();
    m_failingUserIds.clear();
    m_refusedUserIds.clear();
    m_diskErrorRaised = false;
    SetIsInit(false);
}

void UserPrefs::OnDisable()
{
    Reset();
}

// Writes at most once a frame, however many setters ran in it. A frame without changes skips Save
// altogether, so the before-save handlers do not run then either.
engine::Routine UserPrefs::SaveRoutine()
{
    for (;;)
    {
        if (!m_changedUserIds.empty())
        {
            Save();
        }
        co_await engine::WaitForEndOfFrame{};
    }
}

void UserPrefs::TryUpdatePrefs()
{
    // Taken before LAST_VERSION is overwritten at the end, and kept in a member because
    // HasVersionBeenUpdated compares the two versions for the rest of the run. A new save has no
    // version and counts as "0.0.0".
    m_clientPreviousVersion = GetString(LAST_VERSION, DEFAULT_VERSION);
    m_clientCurrentVersion = BuildConfig::BuildVersion();
    // Takes one retry off, once, for a save last opened before 1.2.0. With previous "1.1.4",
    // current "1.3.0" and 3 retries, 2 are stored; at the next start the previous version is
    // "1.3.0" and the second test fails. A count of 0 is left alone, so it cannot go negative.
    if (CompareVersionString(m_clientPreviousVersion, m_clientCurrentVersion) < 0 &&
        CompareVersionString(m_clientPreviousVersion, RETRY_MIGRATION_VERSION) < 0)
    {
        std::int32_t retries = GetInt(RETRY_COUNT, 0);
        if (retries > 0)
        {
            SetInt(RETRY_COUNT, retries - 1);
        }
    }
    SetString(LAST_VERSION, m_clientCurrentVersion);
}

void UserPrefs::ComputeDataRoot()
{
    m_persistentDataPath = GetRuntime().GetApplication().PersistentDataPath();
    if (!TestUsersFolder.empty())
    {
        m_persistentDataPath /= TestUsersFolder;
    }
}

// Goes through the folders and keeps the user whose save was written last, among those that decode
// with their own key and hold at least one value. Answers an empty string when there is none.
std::string UserPrefs::FindLatestUser()
{
    std::string latest;
    std::optional<std::filesystem::file_time_type> newest;
    for (const std::filesystem::path& folder : engine::Directory::GetDirectories(m_persistentDataPath))
    {
        const std::string userId = folder.filename().string();
        // A key takes long to derive on purpose: folders without a save (another program's) get none.
        const CryptoUtility* crypto = IsValidUserId(userId) && HoldsSaveFile(folder) ? CipherFor(userId) : nullptr;
        if (crypto == nullptr)
        {
            continue;
        }
        // Also ends what a killed run (a first start among them) left half written.
        const std::filesystem::path fileName = folder / PREFS_FILE_NAME;
        // Recovery comes before the time is read, since after an interrupted write the save may
        // exist only as a side file.
        SaveFile::RecoverSideFiles(fileName, *crypto);
        std::error_code code;
        const std::filesystem::file_time_type written = std::filesystem::last_write_time(fileName, code);
        // The cheap time test spares decrypting a file that could not win anyway; on equal times
        // the first one found stays.
        if (code || (newest && written <= *newest))
        {
            continue;
        }
        std::optional<std::string> text = SaveFile::ReadBack(fileName, *crypto);
        std::optional<PrefsValues> values = text ? PrefsJson::FromJson(*text) : std::nullopt;
        // A bare "{}" placeholder holds no player and is passed over. newest moves only for an
        // accepted save, so a damaged newer file does not hide an older good one.
        if (values && !values->empty())
        {
            latest = userId;
            newest = written;
        }
    }
    return latest;
}

std::string UserPrefs::NewLocalUserId() const
{
    // The prefix is what OnVosselLogin looks for to decide that this user's save may move to an
    // account.
    return std::string(LOCAL_USER_PREFIX) + engine::Guid::NewGuid().ToString();
}

// The pass phrase is the user id followed by the secret suffix, so each user has a key of their
// own and a file moved to another id must be encrypted again. The object is built on first use and
// cached, since deriving a key is slow. Answers null only when no secrets are loaded; callers
// check the id with IsValidUserId themselves where it comes from outside.
const CryptoUtility* UserPrefs::CipherFor(std::string_view userId)
{
    if (!m_secrets)
    {
        return nullptr;
    }
    auto it = m_cryptoUtilities.find(userId);
    if (it == m_cryptoUtilities.end())
    {
        std::string passPhrase = std::string(userId) + m_secrets->passPhraseSuffix;
        it =
            m_cryptoUtilities.emplace(std::string(userId), std::make_unique<CryptoUtility>(passPhrase, m_secrets->salt))
                .first;
    }
    return it->second.get();
}

void UserPrefs::SavePlatformPreference(std::string_view key, std::string_view value)
{
    PlatformPreferences::Of(GetRuntime()).Store().SetString(key, value);
    SavePlatformPreferences();
}

// Asks BeforeDiskStep and, on a refusal, supplies the message that the refusal itself does not
// carry. error is written without a test, so it must not be null.
bool UserPrefs::DiskStep(std::string_view step, std::string* error)
{
    if (BeforeDiskStep(step))
    {
        return true;
    }
    *error = "[UserPrefs] The save data's folder refused its step '" + std::string(step) + "'";
    return false;
}

bool UserPrefs::SavePlatformPreferences()
{
    return BeforeDiskStep("save preferences") && PlatformPreferences::Of(GetRuntime()).Store().Save();
}

bool UserPrefs::BeforeDiskStep(std::string_view /*step*/)
{
    // The answer is the same for each step; the name is there for messages and to fit SaveFile's
    // step hook.
    return !DiskFaults::Of(GetRuntime()).userDataReadOnly;
}

void UserPrefs::RaiseDiskError()
{
    if (GameEvent* channel = GetRuntime().GetAssets().Find<GameEvent>(std::string(ErrorChannels::DISK_ERROR_EVENT)))
    {
        channel->Raise(this);
    }
}

// Ends a move that OnVosselLogin began but did not complete. The marker names the local user, and
// the current user is already the account. The folder may be unmoved, and its file may be under
// either key, so each part is tested on disk and done only if needed. This makes it harmless to
// run again after another interruption.
void UserPrefs::FinishPendingMove()
{
    engine::PreferenceStore& preferences = PlatformPreferences::Of(GetRuntime()).Store();
    const std::string local = preferences.GetString(MOVING_USER_ID);
    if (local.empty())
    {
        return;
    }
    const CryptoUtility* localCrypto = IsValidUserId(local) ? CipherFor(local) : nullptr;
    const CryptoUtility* accountCrypto = CipherFor(m_currentUserId);
    // A marker that names an invalid id or the current user itself leaves nothing to move, so it
    // is dropped instead of being met at each start.
    if (localCrypto == nullptr || accountCrypto == nullptr || local == m_currentUserId)
    {
        preferences.DeleteKey(MOVING_USER_ID);
        SavePlatformPreferences();
        return;
    }
    const std::filesystem::path accountFolder = UserDataPath();
    // The folder is moved only when the account has none, so an existing account save is not
    // replaced. When the move fails the marker stays, and the next Init tries again.
    if (engine::Directory::Exists(GetUserDataPath(local)) && !engine::Directory::Exists(accountFolder))
    {
        std::string error;
        if (!BeforeDiskStep("move folder") || !engine::Directory::Move(GetUserDataPath(local), accountFolder, &error))
        {
            Debug::LogError("[UserPrefs] The first login's folder move cannot be ended: " + error, true);
            return;
        }
    }
    const std::filesystem::path fileName = accountFolder / PREFS_FILE_NAME;
    // The login encrypts with the account's key before it moves the folder, so side files it left
    // are tested with that key.
    SaveFile::RecoverSideFiles(fileName, *accountCrypto);
    if (!SaveFile::ReadBack(fileName, *accountCrypto))
    {
        // Reached when the file does not read with the account's key: the run may have ended after
        // the marker was stored but before the save was encrypted again, in which case the local
        // key still opens it.
        const std::optional<std::string> text = SaveFile::ReadBack(fileName, *localCrypto);
        std::optional<PrefsValues> values = text ? PrefsJson::FromJson(*text) : std::nullopt;
        if (!values)
        {
            return; // The read keeps the file aside; the move stays pending until a save is in place.
        }
        Debug::LogError("[UserPrefs] The moved save reads only with the local key; written again for the account",
                        true);
        m_usersData.insert_or_assign(m_currentUserId, std::move(*values));
        m_writtenTexts.erase(m_currentUserId);
        // Marked as changed before the write, so that if SaveUserData fails the map stays in
        // memory and the save routine retries it.
        m_changedUserIds.insert(m_currentUserId);
        if (!SaveUserData(m_currentUserId))
        {
            return;
        }
        m_changedUserIds.erase(m_currentUserId);
    }
    // The marker goes last. Removed any earlier, an interruption would leave a save under the
    // local key with nothing to tell the next start about it.
    preferences.DeleteKey(MOVING_USER_ID);
    SavePlatformPreferences();
}

// --- Values ---

const PrefsValue* UserPrefs::Find(std::string_view userId, std::string_view key)
{
    if (!LoadUserData(userId))
    {
        return nullptr;
    }
    // LoadUserData answered true, so the entry exists and find needs no test. The pointer returned
    // leads into the cached map: use it at once, before a setter, DeleteKey or ClearCache changes
    // that map.
    const PrefsValues& values = m_usersData.find(std::string(userId))->second;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void UserPrefs::Set(std::string_view userId, std::string_view key, PrefsValue value)
{
    if (!LoadUserData(userId))
    {
        return;
    }
    std::string id(userId);
    m_usersData[id].insert_or_assign(std::string(key), std::move(value));
    // Marked even when the value is the same as before; SaveUserData compares the whole text and
    // skips the write if nothing differs.
    m_changedUserIds.insert(std::move(id));
}

std::string UserPrefs::GetString(std::string_view userId, std::string_view key, std::string_view defaultValue)
{
    const PrefsValue* value = Find(userId, key);
    if (value == nullptr)
    {
        return std::string(defaultValue);
    }
    // A value of another kind is given as JSON text, so 7 stored by SetInt reads as "7". A real
    // string is returned as it is, without the quotes and escapes that dump would add.
    return std::visit(
        [](const auto& v) -> std::string {
            using Kind = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Kind, std::string>)
            {
                return v;
            }
            else if constexpr (std::is_same_v<Kind, KeptJsonValue>)
            {
                return v.json.dump();
            }
            else
            {
                return nlohmann::json(v).dump();
            }
        },
        *value);
}

bool UserPrefs::HasString(std::string_view userId, std::string_view key)
{
    return Find(userId, key) != nullptr;
}

void UserPrefs::SetString(std::string_view userId, std::string_view key, std::string_view value)
{
    Set(userId, key, std::string(value));
}

std::int32_t UserPrefs::GetInt(std::string_view userId, std::string_view key, std::int32_t defaultValue)
{
    const PrefsValue* value = Find(userId, key);
    std::optional<std::int64_t> integer = value ? AsInteger(*value) : std::nullopt;
    // The range is tested before the cast: 3000000000 stored by SetLong is above 2147483647 and
    // gives the default, not a wrapped negative number. A float gives the default too, unlike in
    // GetLong.
    if (!integer || *integer < std::numeric_limits<std::int32_t>::min() ||
        *integer > std::numeric_limits<std::int32_t>::max())
    {
        return defaultValue;
    }
    return static_cast<std::int32_t>(*integer);
}

void UserPrefs::SetInt(std::string_view userId, std::string_view key, std::int32_t value)
{
    Set(userId, key, value);
}

std::int64_t UserPrefs::GetLong(std::string_view userId, std::string_view key, std::int64_t defaultValue)
{
    const PrefsValue* value = Find(userId, key);
    if (value == nullptr)
    {
        return defaultValue;
    }
    if (std::optional<std::int64_t> integer = AsInteger(*value))
    {
        return *integer;
    }
    if (const auto* f = std::get_if<float>(value))
    {
        // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<std::int64_t>(*f);
    }
    return defaultValue;
}

void UserPrefs::SetLong(std::string_view userId, std::string_view key, std::int64_t value)
{
    Set(userId, key, value);
}

void UserPrefs::SetFloat(std::string_view userId, std::string_view key, float value)
{
    Set(userId, key, value);
}

float UserPrefs::GetFloat(std::string_view userId, std::string_view key, float defaultValue)
{
    const PrefsValue* value = Find(userId, key);
    if (value == nullptr)
    {
        return defaultValue;
    }
    if (const auto* f = std::get_if<float>(value))
    {
        return *f;
    }
    if (std::optional<std::int64_t> integer = AsInteger(*value))
    {
        // Large integers are rounded, as a float holds 24 significant bits: 16777217 reads as
        // 16777216.
        return static_cast<float>(*integer);
    }
    return defaultValue;
}

void UserPrefs::DeleteKey(std::string_view userId, std::string_view key)
{
    if (!LoadUserData(userId))
    {
        return;
    }
    std::string id(userId);
    m_usersData[id].erase(std::string(key));
    m_changedUserIds.insert(std::move(id));
}

// The overloads without a user id act on the current user. While there is none, LoadUserData logs
// an error for the empty id, getters give their default and setters do nothing.
std::string UserPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    return GetString(m_currentUserId, key, defaultValue);
}
bool UserPrefs::HasString(std::string_view key)
{
    return HasString(m_currentUserId, key);
}
void UserPrefs::SetString(std::string_view key, std::string_view value)
{
    SetString(m_currentUserId, key, value);
}
std::int32_t UserPrefs::GetInt(std::string_view key, std::int32_t defaultValue)
{
    return GetInt(m_currentUserId, key, defaultValue);
}
void UserPrefs::SetInt(std::string_view key, std::int32_t value)
{
    SetInt(m_currentUserId, key, value);
}
std::int64_t UserPrefs::GetLong(std::string_view key, std::int64_t defaultValue)
{
    return GetLong(m_currentUserId, key, defaultValue);
}
void UserPrefs::SetLong(std::string_view key, std::int64_t value)
{
    SetLong(m_currentUserId, key, value);
}
void UserPrefs::SetFloat(std::string_view key, float value)
{
    SetFloat(m_currentUserId, key, value);
}
float UserPrefs::GetFloat(std::string_view key, float defaultValue)
{
    return GetFloat(m_currentUserId, key, defaultValue);
}
void UserPrefs::DeleteKey(std::string_view key)
{
    DeleteKey(m_currentUserId, key);
}

// --- Files ---

void UserPrefs::Save()
{
    if (!m_currentUserId.empty())
    {
        // Copied: a handler may add or remove handlers.
        auto handlers = m_onBeforeSave;
        // Handlers put their last state into the maps, so they must run before the changed set is
        // copied below; what they set is then written in this same call.
        for (const auto& [handle, handler] : handlers)
        {
            handler();
        }
    }
    if (m_persistentDataPath.empty())
    {
        return; // Reset and not yet started again: the kept changes wait for the next Init.
    }
    // A user leaves the changed set only once written, so a failed write is retried at the next
    // end of frame and the quit path still finds it.
    const std::set<std::string, std::less<>> changed = m_changedUserIds;
    bool failed = false;
    // The loop runs over the copy because a successful write erases its user from the member set.
    for (const std::string& userId : changed)
    {
        if (SaveUserData(userId))
        {
            m_changedUserIds.erase(userId);
        }
        else
        {
            failed = true;
        }
    }
    if (failed && !m_diskErrorRaised)
    {
        // Once per run of failures (and again after a Reset): the disk-error popup covers the game,
        // closing it logs in again, and the writes go on being retried with the data kept in memory.
        m_diskErrorRaised = true;
        RaiseDiskError();
    }
    else if (!failed)
    {
        m_diskErrorRaised = false;
    }
}

// Makes sure the user has a map in memory. True does not mean that the file was good: after a
// failed read the map is empty and the user may be listed in m_refusedUserIds. False comes only
// from an id that is empty or invalid, or from missing secrets, and then no map is added.
bool UserPrefs::LoadUserData(std::string_view userId)
{
    if (userId.empty())
    {
        Debug::LogError("User ID was empty!");
        return false;
    }
    std::string id(userId);
    // A cached map wins over the file, which keeps unsaved changes and spares the decryption on
    // each access.
    if (m_usersData.contains(id))
    {
        return true;
    }
    const CryptoUtility* crypto = IsValidUserId(userId) ? CipherFor(userId) : nullptr;
    if (crypto == nullptr)
    {
        Debug::LogError("[UserPrefs] Cannot load user data of an invalid user id or without secrets", true);
        return false;
    }
    std::filesystem::path fileName = GetUserDataPath(userId) / PREFS_FILE_NAME;
    SaveFile::ReadOutcome outcome = SaveFile::ReadOutcome::Read;
    std::string text = SaveFile::ReadAllText(fileName, *crypto, &outcome);
    // An empty text means there was nothing to read or the read failed. It is not valid JSON, so
    // it becomes an empty map here instead of being reported as corrupt.
    std::optional<PrefsValues> values = text.empty() ? PrefsValues{} : PrefsJson::FromJson(text);
    if (!values)
    {
        Debug::LogError(fmt::format("Corrupt json file: \n({} characters, not shown)", text.size()));
        // The text decoded but is not a usable map. ReadAllText found no fault with it and made no
        // copy, so the copy is made here, before a later save replaces the file.
        if (!SaveFile::KeepAside(fileName))
        {
            outcome = SaveFile::ReadOutcome::NotKeptAside;
        }
        values.emplace();
    }
    // The file still holds data that exists nowhere else: it must not be written over.
    if (outcome != SaveFile::ReadOutcome::Read)
    {
        Debug::LogError("[UserPrefs] Writes of user " + id +
                            " are refused for this run: its save file could not be "
                            "read or kept aside",
                        true);
        // The outcome is stored, not just the id, because Init treats a read error differently
        // from a failed copy.
        m_refusedUserIds.insert_or_assign(id, outcome);
    }
    else
    {
        m_refusedUserIds.erase(id);
    }
    m_usersData.emplace(std::move(id), std::move(*values));
    return true;
}

// True means that nothing is left to write: the text was written, equals the last one written, or
// the user has no map in memory. Save then takes the user off the changed set; false keeps the
// user there for the next try.
bool UserPrefs::SaveUserData(std::string_view userId)
{
    auto it = userId.empty() ? m_usersData.end() : m_usersData.find(std::string(userId));
    if (it == m_usersData.end())
    {
        return true;
    }
    const CryptoUtility* crypto = CipherFor(userId);
    if (crypto == nullptr)
    {
        return false;
    }
    std::string text = PrefsJson::ToJson(it->second);
    auto writtenText = m_writtenTexts.find(it->first);
    // Compares with the text last written in this run, without touching the disk. After a load
    // there is no such text yet, so the first save of a user writes even if the values are the
    // same.
    if (writtenText != m_writtenTexts.end() && writtenText->second == text)
    {
        return true;
    }
    std::filesystem::path fileName = GetUserDataPath(userId) / PREFS_FILE_NAME;
    // Filled in beforehand for the refused user, where the chain below stops at its first test and
    // sets no message. The later steps put their own message in its place.
    std::string error =
        "[UserPrefs] Not written over the save file that could not be read or kept aside: " + fileName.string();
    // The order matters: WriteAllText needs an existing file, so EnsureFile runs before it, and as
    // EnsureFile takes no step hook its permission is asked through DiskStep first.
    const bool written = !m_refusedUserIds.contains(userId) && DiskStep("ensure file", &error) &&
                         SaveFile::EnsureFile(fileName, &error) &&
                         SaveFile::WriteAllText(fileName, text, *crypto, NowSeconds(), &error,
                                                [this](std::string_view step) { return BeforeDiskStep(step); });
    if (written)
    {
        m_writtenTexts.insert_or_assign(it->first, std::move(text));
    }
    else
    {
        // After a failed write it is not known what the disk holds. Forgetting the text forces the
        // next attempt, even if the values have meanwhile gone back to those written before.
        m_writtenTexts.erase(it->first);
    }
    // Retried every frame while it fails: one line when it starts failing, one when it mends.
    auto failing = m_failingUserIds.find(userId);
    if (!written && failing == m_failingUserIds.end())
    {
        m_failingUserIds.emplace(userId);
        Debug::LogError(error + " (kept, retried at each end of frame)", true);
    }
    else if (written && failing != m_failingUserIds.end())
    {
        m_failingUserIds.erase(failing);
        Debug::Log("[UserPrefs] Save data written again after failed writes");
    }
    return written;
}

std::string UserPrefs::GetUserDataAsJson(std::string_view userId) const
{
    // Looks only at the cache and loads nothing, so a user not read yet gives the JSON of an empty
    // map.
    auto it = m_usersData.find(std::string(userId));
    return PrefsJson::ToJson(it == m_usersData.end() ? PrefsValues{} : it->second);
}

// Makes the account the current user. A local user, or one the login names as taken over, hands
// its save to the account if the account has no folder yet; otherwise the account's own file is
// used. Any other user is saved and dropped first. When the account is already current, only the
// ids and the session count are updated.
void UserPrefs::OnVosselLogin(const LoginNotice& login)
{
    const std::string& accountId = login.accountId;
    Debug::Log("[UserPrefs] Vossel login to account " + accountId + ", local current user is " + m_currentUserId);
    if (accountId.empty())
    {
        Debug::LogWarning("[UserPrefs] Invalid state: Vossel logged in but account Id is empty!");
        return;
    }
    if (!IsValidUserId(accountId))
    {
        Debug::LogError("[UserPrefs] Refused an account id that cannot name a folder: " + accountId, true);
        return;
    }
    engine::PreferenceStore& preferences = PlatformPreferences::Of(GetRuntime()).Store();
    // A lost account's save moves to the account that replaces it as a local user's does.
    const bool takesOver = StartsWith(m_currentUserId, LOCAL_USER_PREFIX) ||
                           (!login.takesOverUserId.empty() && login.takesOverUserId == m_currentUserId);
    if (takesOver && !StartsWith(m_currentUserId, LOCAL_USER_PREFIX))
    {
        Debug::LogWarning("[UserPrefs] The save of " + m_currentUserId +
                          ", an account the backend no longer has, moves to " + accountId);
    }
    if (!m_currentUserId.empty() && !takesOver && m_currentUserId != accountId)
    {
        // Another account: its managers write their state into its own file now, and their handlers
        // are dropped so that nothing of theirs reaches the new account's map; they load it anew.
        Debug::LogWarning("[UserPrefs] Account switch from " + m_currentUserId + " to " + accountId +
                          ": the previous account's data is saved and dropped");
        Save();
        m_onBeforeSave.clear();
        m_usersData.erase(m_currentUserId);
        m_writtenTexts.erase(m_currentUserId);
    }
    const CryptoUtility* accountCrypto = CipherFor(accountId);
    // The load is tested last and guarantees that the map exists: extract below would give an
    // empty node for an absent user, and setting its key is not allowed.
    if (takesOver && m_currentUserId != accountId && CipherFor(m_currentUserId) != nullptr &&
        accountCrypto != nullptr && LoadUserData(m_currentUserId))
    {
        const std::string local = m_currentUserId;
        const std::filesystem::path localFolder = UserDataPath();
        const std::filesystem::path accountFolder = GetUserDataPath(accountId);
        // An account folder that already existed holds the account's own file: reading it with the
        // local key fails, or worse passes the padding check by chance, so it is left alone.
        if (!engine::Directory::Exists(accountFolder))
        {
            // The map moves in memory first: whatever the disk does next, the save routine writes it
            // under the account's key.
            auto values = m_usersData.extract(local);
            // Changing the key of the extracted node hands the map over without copying its
            // values.
            values.key() = accountId;
            m_usersData.insert_or_assign(accountId, std::move(values.mapped()));
            m_writtenTexts.erase(local);
            m_writtenTexts.erase(accountId);
            m_changedUserIds.erase(local);
            m_changedUserIds.insert(accountId);
            m_refusedUserIds.erase(accountId);
            m_currentUserId = accountId;
            // Both preferences are set before a file is touched and are the first thing saved
            // below. A run that ends later then starts as the account, and the marker leads
            // FinishPendingMove to the old folder.
            preferences.SetString(MOVING_USER_ID, local);
            preferences.SetString(LAST_USER_ID, accountId);
            std::string error;
            const std::string text = PrefsJson::ToJson(m_usersData.find(accountId)->second);
            const auto step = [this](std::string_view name) { return BeforeDiskStep(name); };
            // The save is encrypted with the account's key inside the old folder and only then is
            // the folder moved. If the run ends between the two, the next start has just the move
            // left; if it ends before the write, the local key still reads the file. Any failure
            // stops the chain, so a folder that was not rewritten is not moved here.
            const bool moved = SavePlatformPreferences() && DiskStep("ensure file", &error) &&
                               SaveFile::EnsureFile(localFolder / PREFS_FILE_NAME, &error) &&
                               SaveFile::WriteAllText(localFolder / PREFS_FILE_NAME, text, *accountCrypto, NowSeconds(),
                                                      &error, step) &&
                               step("move folder") && engine::Directory::Move(localFolder, accountFolder, &error);
            // After a failure the account stays in the changed set, so a later save can create its
            // folder and file directly. The next start then finds a file that reads with the
            // account's key and only drops the marker.
            if (moved)
            {
                m_writtenTexts.insert_or_assign(accountId, text);
                m_changedUserIds.erase(accountId);
                preferences.DeleteKey(MOVING_USER_ID);
            }
            else
            {
                // Kept in memory and pending: the save routine and the next start end the move.
                Debug::LogError("[UserPrefs] The local save is not yet moved to the account: " + error, true);
            }
        }
        else
        {
            if (m_changedUserIds.erase(local) > 0)
            {
                SaveUserData(local);
            }
            m_usersData.erase(local);
            m_writtenTexts.erase(local);
        }
    }
    m_currentUserId = accountId;

    const std::string& customerId = login.customerId;
    std::string lastCustomerId = preferences.GetString(LAST_CUSTOMER_ID);
    // The previous id is recorded only on a real change: with "A" stored, a login as "B" leaves
    // "A" as previous and "B" as last. The first login has no stored id and records none.
    if (!lastCustomerId.empty() && lastCustomerId != customerId)
    {
        Debug::Log("[UserPrefs] Account switched from " + lastCustomerId + " to " + customerId);
        preferences.SetString(PREVIOUS_CUSTOMER_ID, lastCustomerId);
    }
    preferences.SetString(LAST_USER_ID, m_currentUserId);
    preferences.SetString(LAST_CUSTOMER_ID, customerId);
    SavePlatformPreferences();

    // Comes after the switch of m_currentUserId, so the session is counted in the account's map;
    // if that map is not in memory yet, GetInt loads it from the account's file.
    SetInt(SESSION_COUNT, GetInt(SESSION_COUNT, 0) + 1);
}

void UserPrefs::DeleteCurrentUser()
{
    if (!IsInit())
    {
        return;
    }
    ComputeDataRoot();
    if (!m_currentUserId.empty())
    {
        std::string error;
        if (!engine::Directory::Delete(UserDataPath(), &error))
        {
            Debug::LogError("[UserPrefs] " + error, true);
        }
        m_usersData.erase(m_currentUserId);
        m_writtenTexts.erase(m_currentUserId);
        m_changedUserIds.erase(m_currentUserId);
        // Without this, a refusal caused by the deleted file would go on blocking writes for a new
        // save under the same id.
        m_refusedUserIds.erase(m_currentUserId);
    }
    // From here the overloads without a user id have no user until a login, DeleteAll or a new
    // Init sets one. The stored LAST_USER_ID is not changed here.
    m_currentUserId.clear();
}

void UserPrefs::DeleteAll()
{
    std::string error;
    if (!m_persistentDataPath.empty() && !engine::Directory::Delete(m_persistentDataPath, &error))
    {
        Debug::LogError("[UserPrefs] " + error, true);
    }
    m_usersData.clear();
    m_writtenTexts.clear();
    m_changedUserIds.clear();
    m_refusedUserIds.clear();
    // A new local user is set at once, so values can be read and written without another Init.
    // Storing its id below keeps the next start from opening a deleted user.
    m_currentUserId = NewLocalUserId();
    CipherFor(m_currentUserId);
    SavePlatformPreference(LAST_USER_ID, m_currentUserId);
}

void UserPrefs::ClearCache()
{
    // The next access reads the files again. Values not yet written are dropped with the maps, so
    // call Save first if they must last.
    m_usersData.clear();
    m_writtenTexts.clear();
}

int UserPrefs::CountNonLocalUsers() const
{
    std::string names;
    int count = 0;
    for (const std::filesystem::path& folder : engine::Directory::GetDirectories(m_persistentDataPath))
    {
        std::string name = folder.filename().string();
        names += " " + name;
        // Goes by folder names alone, whether or not a save is inside: folders "Local1", "77" and
        // "81" give 2.
        if (!StartsWith(name, "Local"))
        {
            ++count;
        }
    }
    Debug::Log("CountNonLocalUsers:" + names);
    return count;
}

// Gives 1, 0 or -1 by comparing the parts as numbers, so "1.10.0" is above "1.9.3", which a text
// comparison would get wrong. Only parts that both versions have are compared: "1.2" and "1.2.0"
// are equal.
int UserPrefs::CompareVersionString(std::string_view v1, std::string_view v2)
{
    if (v1 == v2)
    {
        return 0;
    }
    std::vector<std::string_view> parts1 = Split(v1, '.');
    std::vector<std::string_view> parts2 = Split(v2, '.');
    for (std::size_t i = 0; i < std::min(parts1.size(), parts2.size()); ++i)
    {
        int a = ParseVersionPart(parts1[i]);
        int b = ParseVersionPart(parts2[i]);
        if (a != b)
        {
            return a > b ? 1 : -1;
        }
    }
    return 0;
}

bool UserPrefs::IsValidUserId(std::string_view userId)
{
    // The id is used as a single folder name below the data root. A separator or ".." would lead
    // to another folder, "." would mean the root itself, and DeleteCurrentUser deletes whatever
    // folder the id leads to.
    return !userId.empty() && userId != "." && userId != ".." &&
           userId.find_first_of("/\\") == std::string_view::npos && userId.find('\0') == std::string_view::npos;
}

std::filesystem::path UserPrefs::GetUserDataPath(std::string_view userId) const
{
    // Does not check the id: joining an absolute path replaces the root altogether, so call
    // IsValidUserId first.
    return m_persistentDataPath / std::filesystem::path(userId);
}

bool UserPrefs::HasVersionBeenUpdated() const
{
    // A save without a stored version counts as "0.0.0", so a new player is reported as updated
    // too. The same or an older build gives false.
    return IsInit() && CompareVersionString(m_clientPreviousVersion, m_clientCurrentVersion) < 0;
}

int UserPrefs::AddOnBeforeSave(std::function<void()> handler)
{
    // Handles count up and are not reused, so removing with an old handle cannot hit a handler
    // added later.
    int handle = m_nextHandle++;
    m_onBeforeSave.emplace_back(handle, std::move(handler));
    return handle;
}

void UserPrefs::RemoveOnBeforeSave(int handle)
{
    std::erase_if(m_onBeforeSave, [handle](const auto& entry) { return entry.first == handle; });
}

void UserPrefs::LogDeserializationError(std::string_view context, const std::exception& exception, std::size_t textSize)
{
    // Parser messages quote the text they stop at, so only the error's kind is logged.
    const auto* json = dynamic_cast<const nlohmann::json::exception*>(&exception);
    // The cast gives null for an exception that is not from the JSON library, which then gets the
    // general text; a parse error with id 101 is logged as "json error 101".
    LogDeserializationError(context, json ? "json error " + std::to_string(json->id) : "not a valid value", textSize);
}

void UserPrefs::LogDeserializationError(std::string_view context, std::string_view error, std::size_t textSize)
{
    Debug::LogError(fmt::format("Deserialization error in {}, error: {}, json: ({} characters, not shown)", context,
                                error, textSize));
}

} // namespace Vantu::IO
