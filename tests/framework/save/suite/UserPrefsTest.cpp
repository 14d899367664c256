/*
 * Runs the per-user save data against a temporary folder and an engine runtime, from a first start
 * through logins, account switches, failing writes and lost preference files. The fixture writes
 * the secrets and sets a build version; a test then prepares files and the stored last user, calls
 * Init and steps the runtime, because changes normally reach the disk at the end of a frame.
 * Results are checked through the getters and by decrypting a user's file with that user's own
 * key. Preparation has to precede Init, which picks the user, applies the version change and deals
 * with damaged files.
 */
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "engine/core/Runtime.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"
#include "framework/save/DiskFaults.h"
#include "framework/save/PlatformPreferences.h"
#include "framework/save/SaveFile.h"
#include "framework/save/SaveTestSupport.h"
#include "framework/save/UserPrefs.h"
#include "support/FakeLoginService.h"
#include "support/FileSizeLimit.h"

namespace
{
using Vantu::IO::SaveFile;
using Vantu::IO::UserPrefs;
namespace fs = std::filesystem;

// Has the same shape as a generated local id, so tests can name the local user in advance instead
// of reading it back after Init.
constexpr std::string_view LOCAL_USER = "Local-00000000-0000-4000-8000-000000000001";

// Counts the file writes the save makes, to pin "one write per frame of changes".
class CountingUserPrefs : public UserPrefs
{
public:
    bool SaveUserData(std::string_view userId) override
    {
        // Counted before the base call, so an attempt that fails counts too. The failed-write test
        // relies on this to see the retries.
        ++writes;
        return UserPrefs::SaveUserData(userId);
    }
    int writes = 0;
};

// Splits the temporary folder in two: "app" holds the shipped secrets, "user" holds the preference
// file and one folder per user.
engine::RuntimeOptions Options(const fs::path& root)
{
    engine::RuntimeOptions options;
    options.dataPath = (root / "app").string();
    options.persistentDataPath = (root / "user").string();
    return options;
}

// Member initialisers run before the constructor body, so the runtime and the save object already
// exist when the secrets are written and the version is set. That is early enough, because neither
// is needed until a test calls Init.
class UserPrefsTest : public testing::Test
{
protected:
    UserPrefsTest()
    {
        Vantu::Debug::SetEnableLogging(true);
        WriteSecrets(m_temp.Path() / "app");
        SetVersion(1, 2, 0);
    }

    // A failed ASSERT returns only from the function it stands in and cannot be used directly in a
    // constructor, which is why this is a separate void function. A failure here is reported, but
    // the constructor carries on.
    static void WriteSecrets(const fs::path& appFolder)
    {
        nlohmann::json secrets = {{"salt", Vantu::test::SALT}, {"passPhraseSuffix", Vantu::test::SUFFIX}};
        ASSERT_TRUE(engine::Directory::Create(appFolder / "secrets"));
        ASSERT_TRUE(engine::File::WriteAllText(appFolder / "secrets" / "save.json", secrets.dump()));
    }
    // The build version is not tied to the runtime, so a test can call this again before Init to
    // pose as another build.
    static void SetVersion(int major, int minor, int patch)
    {
        Vantu::BuildConfig::GameConfig config;
        config.versionMajor = major;
        config.versionMinor = minor;
        config.versionPatch = patch;
        Vantu::BuildConfig::Load(config);
    }

    fs::path UserRoot() const { return m_temp.Path() / "user"; }
    engine::PreferenceStore& Platform() { return Vantu::IO::PlatformPreferences::Of(*m_runtime).Store(); }

    /// Initialises the save data and answers the type it reported done.
    std::optional<std::type_index> Init()
    {
        // The callback writes into a local of this function, so it has to run before Init returns.
        // An empty result means that Init never called back.
        std::optional<std::type_index> done;
        m_prefs->Init([&done](std::type_index type) { done = type; });
        return done;
    }
    /// The decrypted content of a user's file as JSON (null when unreadable).
    nlohmann::json FileOf(const std::string& userId) const
    {
        auto bytes = engine::File::ReadAllBytes(UserRoot() / userId / "prefs.json");
        if (!bytes)
        {
            return nullptr;
        }
        // Decoding uses the key of the named user, so a readable result also shows whom the file
        // was encrypted for. Text that decrypts but is not JSON gives a discarded value instead of
        // null, as exceptions are switched off in the parse.
        auto text = SaveFile::DecodeBytes(*bytes, Vantu::test::MakeCrypto(userId));
        return text ? nlohmann::json::parse(*text, nullptr, false) : nullptr;
    }
    /// A user's file written as an earlier run would have left it.
    void PutFile(const std::string& userId, const nlohmann::json& content) const
    {
        fs::path fileName = UserRoot() / userId / "prefs.json";
        ASSERT_TRUE(SaveFile::EnsureFile(fileName));
        ASSERT_TRUE(SaveFile::WriteAllText(fileName, content.dump(2), Vantu::test::MakeCrypto(userId), 1));
    }

    // Declaration order matters: the runtime's options need the folder's path, and the save object
    // is created through the runtime. Destruction runs backwards, so the runtime goes while the
    // log capture and the folder still exist.
    Vantu::test::TempFolder m_temp;
    Vantu::test::LogCapture m_log;
    std::unique_ptr<engine::Runtime> m_runtime = std::make_unique<engine::Runtime>(Options(m_temp.Path()));
    CountingUserPrefs* m_prefs = &m_runtime->GetAssets().Create<CountingUserPrefs>("UserPrefs");
    /// The login the tests hand to OnVosselLogin.
    Vantu::LoginNotice m_login;
};

TEST_F(UserPrefsTest, FirstStartMakesALocalUserWhoseFileHoldsTheVersion)
{
    ASSERT_EQ(Init(), std::type_index(typeid(CountingUserPrefs)));
    ASSERT_TRUE(m_prefs->IsInit());
    const std::string& id = m_prefs->CurrentUserId();
    EXPECT_TRUE(std::regex_match(id, std::regex("Local-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(Platform().GetString("LastUserId"), id);
    // A second store opened over the same folder sees what is on disk, whereas the line above
    // reads the store the runtime is using.
    EXPECT_EQ(engine::PreferenceStore(UserRoot()).GetString("LastUserId"), id) << "platform preferences saved";

    // Init only marks the version as changed; the file gets it when the frame ends.
    m_runtime->Step();
    auto bytes = engine::File::ReadAllBytes(m_prefs->PrefsFilePath());
    // The length is asserted first because the next lines index the first two bytes. A plain JSON
    // save would start with a brace.
    ASSERT_TRUE(bytes && bytes->size() > 2);
    EXPECT_EQ((*bytes)[0], 'E');
    EXPECT_EQ((*bytes)[1], 'N');
    EXPECT_EQ(FileOf(id), nlohmann::json({{"LastVersion", "1.2.0"}}));
    // A save without a stored version counts as coming from 0.0.0, so a first start is reported as
    // an update.
    EXPECT_EQ(m_prefs->ClientPreviousVersion(), "0.0.0");
    EXPECT_TRUE(m_prefs->HasVersionBeenUpdated());
}

// The write counter goes 1 for the version stored by Init, 2 for the three setters together, still
// 2 after three idle frames, and 3 for the deleted key.
TEST_F(UserPrefsTest, ChangesOfOneFrameMakeOneWriteAtItsEnd)
{
    Init();
    m_runtime->Step();
    ASSERT_EQ(m_prefs->writes, 1);

    m_prefs->SetInt("Lives", 5);
    m_prefs->SetLong("LastRefillTime", 1700000000123);
    m_prefs->SetString("UserData", "{}");
    EXPECT_EQ(m_prefs->writes, 1) << "nothing is written before the end of the frame";
    m_runtime->Step();
    EXPECT_EQ(m_prefs->writes, 2);
    EXPECT_EQ(FileOf(m_prefs->CurrentUserId())["Lives"], 5);

    m_runtime->RunFrames(3);
    EXPECT_EQ(m_prefs->writes, 2) << "frames without changes write nothing";
    m_prefs->DeleteKey("Lives");
    m_runtime->Step();
    EXPECT_EQ(m_prefs->writes, 3);
    EXPECT_FALSE(FileOf(m_prefs->CurrentUserId()).contains("Lives"));
}

TEST_F(UserPrefsTest, AValueSetToWhatItWasLeavesTheFileInPlace)
{
    Init();
    // A save replaces the file instead of writing into it, so a changed inode number shows that a
    // write took place. A failed stat answers 0, which the assertion below rules out before the
    // number is used for comparison.
    const auto fileId = [this] {
        struct stat info
        {};
        return ::stat(m_prefs->PrefsFilePath().c_str(), &info) == 0 ? info.st_ino : 0;
    };
    m_prefs->SetInt("Lives", 5);
    m_runtime->Step();
    const auto written = fileId();
    ASSERT_NE(written, 0u);

    m_prefs->SetInt("Lives", 5);
    m_runtime->Step();
    EXPECT_EQ(fileId(), written) << "the same text is not written again";
    m_prefs->SetInt("Lives", 4);
    m_runtime->Step();
    EXPECT_NE(fileId(), written);
    EXPECT_EQ(FileOf(m_prefs->CurrentUserId())["Lives"], 4);
}

TEST_F(UserPrefsTest, BeforeSaveHandlersRunFirstAndMayAddChanges)
{
    Init();
    // The handler changes a value while a save is under way, and that value has to land in the
    // same write instead of waiting for the next frame.
    int handle = m_prefs->AddOnBeforeSave([this] { m_prefs->SetInt("Flushed", 1); });
    m_prefs->SetInt("Lives", 2);
    m_runtime->Step();
    EXPECT_EQ(FileOf(m_prefs->CurrentUserId())["Flushed"], 1);

    m_prefs->RemoveOnBeforeSave(handle);
    // Were the handler still attached, it would set the value back to 1 during the save. Reading 0
    // from the file proves the removal, and Save writes at once without a step.
    m_prefs->SetInt("Flushed", 0);
    m_prefs->Save();
    EXPECT_EQ(FileOf(m_prefs->CurrentUserId())["Flushed"], 0);
}

TEST_F(UserPrefsTest, ValuesReadBackThroughTheFileWithTheirTypes)
{
    Init();
    m_prefs->SetInt("Int", -7);
    m_prefs->SetLong("Long", 9'000'000'000);
    m_prefs->SetLong("SmallLong", 12);
    m_prefs->SetFloat("Float", 0.1f);
    m_prefs->SetString("Text", "caf\xc3\xa9");
    // The first pass reads the values from memory. The second saves, drops the cache and reads
    // them parsed from the file. Save has to come first, so that the values are on disk before the
    // cache goes.
    for (bool reloaded : {false, true})
    {
        if (reloaded)
        {
            m_prefs->Save();
            m_prefs->ClearCache();
        }
        EXPECT_EQ(m_prefs->GetInt("Int", 0), -7) << reloaded;
        EXPECT_EQ(m_prefs->GetLong("Int", 0), -7) << reloaded;
        EXPECT_EQ(m_prefs->GetLong("Long", 0), 9'000'000'000) << reloaded;
        // 9,000,000,000 is above the 32-bit limit of 2,147,483,647, so the getter answers the
        // caller's default of 3 instead of a truncated number. The small long in the next line
        // fits and is returned.
        EXPECT_EQ(m_prefs->GetInt("Long", 3), 3) << "does not fit 32 bits; " << reloaded;
        EXPECT_EQ(m_prefs->GetInt("SmallLong", 0), 12) << reloaded;
        // Compared exactly: the float must come back from its text form without losing a bit.
        EXPECT_EQ(m_prefs->GetFloat("Float", 0.0f), 0.1f) << reloaded;
        EXPECT_EQ(m_prefs->GetString("Text", ""), "caf\xc3\xa9") << reloaded;
        // The key holds a number, yet HasString answers true, so it does not require the value to
        // be text.
        EXPECT_TRUE(m_prefs->HasString("Int")) << reloaded;
        EXPECT_FALSE(m_prefs->HasString("Missing")) << reloaded;
        EXPECT_EQ(m_prefs->GetString("Missing", "fallback"), "fallback") << reloaded;
    }
}

// One update: the version stored in the save, the minor number of the running 1.x.0 build, the
// stored retry count, and the count wanted after Init.
struct MigrationCase
{
    const char* previous;
    int currentMinor;
    int retries;
    int expected;
};

class UserPrefsMigrationTest : public UserPrefsTest, public testing::WithParamInterface<MigrationCase>
{};

// Init opens the user named by LastUserId and compares that save's version with the build's, so
// the id, the file and the version are all in place before it runs. Init then stores the new
// version, which keeps the next start from lowering the count again.
TEST_P(UserPrefsMigrationTest, RetryCountIsLoweredOnceBelowOneTwo)
{
    const MigrationCase& c = GetParam();
    Platform().SetString("LastUserId", "account-1");
    PutFile("account-1", {{"LastVersion", c.previous}, {"CoreManagerLevelRetryCount", c.retries}});
    SetVersion(1, c.currentMinor, 0);
    Init();
    EXPECT_EQ(m_prefs->GetInt("CoreManagerLevelRetryCount", -1), c.expected);
    EXPECT_EQ(m_prefs->GetString("LastVersion", ""), "1." + std::to_string(c.currentMinor) + ".0");
}

// The count drops by one, but not below 0, when the update crosses 1.2. From 1.1.9 to 1.2.0, 2
// becomes 1 and 0 stays 0; from 1.2.0 to 1.3.0, or into 1.1.0, 2 stays 2. The last row goes from
// 1.1 to 1.10.0 and turns 1 into 0, which needs 10 to be compared as a number above 2.
INSTANTIATE_TEST_SUITE_P(Versions, UserPrefsMigrationTest,
                         testing::Values(MigrationCase{"1.1.9", 2, 2, 1}, MigrationCase{"1.2.0", 3, 2, 2},
                                         MigrationCase{"1.1.9", 2, 0, 0}, MigrationCase{"1.1.9", 1, 2, 2},
                                         MigrationCase{"1.1", 10, 1, 0}));

TEST(UserPrefsVersionTest, ComparesDottedVersionsAsNumbers)
{
    // Parts are compared as numbers from the left, and absent parts count as 0, so 1.2 equals
    // 1.2.0 and an empty text equals 0. With x read as 0, 1.x.1 becomes 1.0.1 and falls below
    // 1.0.2 on the last part. The result is exactly -1, 0 or 1.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"1.10.0", "1.9.0", 1}, {"1.9.0", "1.10.0", -1}, {"1.2", "1.2.0", 0}, {"1.2.0", "1.2.0", 0},
        {"1.x.1", "1.0.2", -1}, {"2", "10", -1},         {"", "0", 0},
    };
    for (const auto& [a, b, expected] : cases)
    {
        EXPECT_EQ(UserPrefs::CompareVersionString(a, b), expected) << a << " vs " << b;
    }
}

TEST_F(UserPrefsTest, LoginMovesALocalUserToANewAccount)
{
    Init();
    std::string local = m_prefs->CurrentUserId();
    // Left unsaved on purpose: no frame ends before the login, so the move itself has to carry the
    // change along.
    m_prefs->SetInt("Lives", 4);
    m_login.accountId = "account-7";
    m_login.customerId = "customer-7";
    m_prefs->OnVosselLogin(m_login);

    EXPECT_EQ(m_prefs->CurrentUserId(), "account-7");
    EXPECT_FALSE(fs::exists(UserRoot() / local));
    EXPECT_EQ(FileOf("account-7")["Lives"], 4) << "re-encrypted for the account, with the last changes";
    EXPECT_EQ(m_prefs->GetInt("Lives", 0), 4);
    EXPECT_EQ(m_prefs->GetInt("VosselSessionCount", 0), 1);
    EXPECT_EQ(Platform().GetString("LastUserId"), "account-7");
    EXPECT_EQ(Platform().GetString("LastCustomerId"), "customer-7");

    // A repeated login for the same account counts another session but moves nothing, and as the
    // customer is unchanged, no previous customer is recorded.
    m_prefs->OnVosselLogin(m_login);
    EXPECT_EQ(m_prefs->GetInt("VosselSessionCount", 0), 2);
    EXPECT_FALSE(Platform().HasKey("PreviousCustomerId"));
}

// The account already has a save, so the local user is not moved onto it. The login just switches
// the current user, and both saves stay on disk.
TEST_F(UserPrefsTest, LoginToAnExistingAccountLeavesBothFoldersAlone)
{
    PutFile("account-8", {{"Lives", 1}});
    Platform().SetString("LastUserId", LOCAL_USER); // else the account's save would be reopened
    auto accountBytes = engine::File::ReadAllBytes(UserRoot() / "account-8" / "prefs.json");
    Init();
    std::string local = m_prefs->CurrentUserId();
    m_runtime->Step();
    m_login.accountId = "account-8";
    m_prefs->OnVosselLogin(m_login);

    // The session count is already raised in memory here, but the account's file keeps its old
    // bytes until the next frame ends.
    EXPECT_EQ(engine::File::ReadAllBytes(UserRoot() / "account-8" / "prefs.json"), accountBytes);
    EXPECT_TRUE(fs::exists(UserRoot() / local / "prefs.json"));
    EXPECT_EQ(m_prefs->GetInt("Lives", 0), 1);
    EXPECT_EQ(m_prefs->GetInt("VosselSessionCount", 0), 1);
    m_runtime->Step();
    EXPECT_EQ(FileOf("account-8")["VosselSessionCount"], 1);
}

TEST_F(UserPrefsTest, AccountSwitchRemembersThePreviousCustomer)
{
    Platform().SetString("LastCustomerId", "customer-old");
    Init();
    m_login.accountId = "account-9";
    m_login.customerId = "customer-new";
    m_prefs->OnVosselLogin(m_login);
    EXPECT_EQ(Platform().GetString("PreviousCustomerId"), "customer-old");
    EXPECT_TRUE(m_log.Contains("[UserPrefs] Account switched from customer-old to customer-new", engine::LogType::Log));
}

// A stored login naming another account than the save's last user: the previous account's managers
// write into its own file, and nothing of theirs reaches the new account's save.
TEST_F(UserPrefsTest, AnAccountSwitchSavesThePreviousAccountAndDropsItsState)
{
    PutFile("account-old", {{"Coins", 5}});
    PutFile("account-new", {{"Coins", 70}});
    Platform().SetString("LastUserId", "account-old");
    Init();
    int coins = 99; // the previous account's manager state, not yet saved
    // The handler stands for a manager that still holds the old account's 99 coins. The login has
    // to run it while account-old is current, so that 99 lands in that file and not over the 70 of
    // account-new.
    m_prefs->AddOnBeforeSave([this, &coins] { m_prefs->SetInt("Coins", coins); });
    m_login.accountId = "account-new";
    m_prefs->OnVosselLogin(m_login);
    EXPECT_EQ(FileOf("account-old")["Coins"], 99);
    EXPECT_EQ(m_prefs->CurrentUserId(), "account-new");
    EXPECT_EQ(m_prefs->GetInt("Coins", 0), 70);
    // A handler that survived the switch would now write 1 into the new account's save, so 70 and
    // 99 must both still be there after the step and the save.
    coins = 1;
    m_runtime->Step();
    m_prefs->Save();
    EXPECT_EQ(FileOf("account-new")["Coins"], 70);
    EXPECT_EQ(FileOf("account-old")["Coins"], 99);
    EXPECT_TRUE(m_log.ContainsAnywhere("Account switch from account-old to account-new"));
}

TEST_F(UserPrefsTest, LoginWithAnEmptyOrInvalidAccountChangesNothing)
{
    Init();
    std::string local = m_prefs->CurrentUserId();
    // An account id becomes a folder name below the user root, so dots and separators would lead
    // to another folder. For example, "../escape" would end up beside the user root, which the
    // last check looks for. The empty id gets a warning, the others an error.
    for (const char* account : {"", "..", ".", "../escape", "a/b", "a\\b"})
    {
        m_login.accountId = account;
        m_prefs->OnVosselLogin(m_login);
        EXPECT_EQ(m_prefs->CurrentUserId(), local) << account;
    }
    EXPECT_TRUE(m_log.Contains("Vossel logged in but account Id is empty!", engine::LogType::Warning));
    EXPECT_TRUE(m_log.Contains("Refused an account id", engine::LogType::Error));
    EXPECT_FALSE(fs::exists(m_temp.Path() / "escape"));
}

TEST_F(UserPrefsTest, ListensForTheRunsLoginNoticeFromInitUntilReset)
{
    support::FakeLoginService& login = support::FakeLoginService::Register(*m_runtime);
    login.EndAttempt(Vantu::LoginNotice{"account-1", "customer-1", {}});
    EXPECT_TRUE(m_prefs->CurrentUserId().empty()) << "not listening before Init";

    Init();
    const std::string local = m_prefs->CurrentUserId();
    login.EndAttempt(std::nullopt);
    EXPECT_EQ(m_prefs->CurrentUserId(), local) << "an attempt without a login changes nothing";
    login.EndAttempt(Vantu::LoginNotice{"account-2", "customer-2", {}});
    EXPECT_EQ(m_prefs->CurrentUserId(), "account-2");
    EXPECT_EQ(Platform().GetString("LastCustomerId"), "customer-2");
    EXPECT_EQ(m_prefs->GetInt("VosselSessionCount", 0), 1);

    // Reset writes the session count of 1 and stops listening, so the notice for account-3 has no
    // effect. The second Init reopens account-2.
    m_prefs->Reset();
    login.EndAttempt(Vantu::LoginNotice{"account-3", "customer-3", {}});
    EXPECT_TRUE(m_prefs->CurrentUserId().empty()) << "not listening after Reset";
    Init();
    login.EndAttempt(Vantu::LoginNotice{"account-2", "customer-2", {}});
    // One listener raises the count from 1 to 2. A listener left over from the first Init would
    // have made it 3.
    EXPECT_EQ(m_prefs->GetInt("VosselSessionCount", 0), 2) << "one listener after a second Init";
}

TEST_F(UserPrefsTest, AnotherUsersChangesGoToThatUsersOwnFile)
{
    PutFile("account-2", {{"Lives", 1}});
    Platform().SetString("LastUserId", LOCAL_USER);
    Init();
    // This overload names the user. The change goes into that user's save at the end of the frame,
    // though another user is current.
    m_prefs->SetInt("account-2", "Lives", 9);
    m_runtime->Step();
    EXPECT_EQ(FileOf("account-2")["Lives"], 9);
    EXPECT_FALSE(FileOf(m_prefs->CurrentUserId()).contains("Lives"));
}

TEST_F(UserPrefsTest, UnparsableContentIsKeptAsideAndNotLogged)
{
    Platform().SetString("LastUserId", "account-3");
    fs::path fileName = UserRoot() / "account-3" / "prefs.json";
    ASSERT_TRUE(SaveFile::EnsureFile(fileName));
    // The text decrypts correctly but is not JSON, so this reaches the parse error and not the
    // decryption error. The odd word in it is a marker to search the log for.
    ASSERT_TRUE(
        SaveFile::WriteAllText(fileName, "{\"Lives\": 3, broken-secret", Vantu::test::MakeCrypto("account-3"), 1));
    Init();
    EXPECT_EQ(m_prefs->GetInt("Lives", -1), -1);
    EXPECT_TRUE(m_log.Contains("Corrupt json file", engine::LogType::Error));
    EXPECT_FALSE(m_log.ContainsAnywhere("broken-secret"));
    // The copy set aside still decrypts with the same user's key and holds the full text, so the
    // content is not lost when the user starts again with defaults.
    EXPECT_EQ(SaveFile::ReadAllText(UserRoot() / "account-3" / "prefs.json.unreadable.1",
                                    Vantu::test::MakeCrypto("account-3")),
              "{\"Lives\": 3, broken-secret");
}

TEST_F(UserPrefsTest, ASaveOrAValueNested100000DeepIsRefusedWithItsReason)
{
    // 100,000 levels could exhaust the stack of a reader that recurses once per level, so the
    // depth has to be refused by count, at 64.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    Platform().SetString("LastUserId", "account-3");
    fs::path fileName = UserRoot() / "account-3" / "prefs.json";
    ASSERT_TRUE(SaveFile::EnsureFile(fileName));
    ASSERT_TRUE(SaveFile::WriteAllText(fileName, R"({"Lives": 3, "deep": )" + deep + "}",
                                       Vantu::test::MakeCrypto("account-3"), 1));
    Init();
    EXPECT_EQ(m_prefs->GetInt("Lives", -1), -1);
    EXPECT_TRUE(m_log.Contains("nested deeper than 64 levels", engine::LogType::Error));
    EXPECT_TRUE(engine::File::Exists(UserRoot() / "account-3" / "prefs.json.unreadable.1"));

    m_log.Clear();
    // As a plain string the same text is accepted. It is refused only when Deserialize parses it,
    // which then answers nothing and logs the error under the name given as its first argument.
    m_prefs->SetString("Board", deep);
    EXPECT_FALSE(m_prefs->Deserialize<std::vector<int>>("board", "Board").has_value());
    EXPECT_TRUE(m_log.Contains("Deserialization error in board, error: not valid JSON", engine::LogType::Error));
}

TEST_F(UserPrefsTest, WithoutSecretsNothingIsTouched)
{
    // The fixture has already written the secrets, so they are taken away again before Init looks
    // for them.
    ASSERT_TRUE(engine::File::Delete(m_temp.Path() / "app" / "secrets" / "save.json"));
    ASSERT_TRUE(Init().has_value()) << "the loader still hears back";
    EXPECT_FALSE(m_prefs->IsInit());
    EXPECT_TRUE(m_log.Contains("No save secrets", engine::LogType::Error));
    m_runtime->Step();
    EXPECT_TRUE(engine::Directory::GetDirectories(UserRoot()).empty());
}

TEST_F(UserPrefsTest, DeletedUserAnswersDefaultsUntilTheNextInit)
{
    Init();
    // Taken before the deletion, since no user is current afterwards. The step that follows puts a
    // file in the folder, so there is something to delete.
    fs::path folder = m_prefs->UserDataPath();
    m_runtime->Step();
    m_prefs->DeleteCurrentUser();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(m_prefs->CurrentUserId(), "");
    // With no current user the setter drops the value and logs an error, so the getter below
    // answers its default of 7, and the later step does not bring the folder back.
    m_prefs->SetInt("Lives", 3);
    EXPECT_EQ(m_prefs->GetInt("Lives", 7), 7);
    EXPECT_TRUE(m_log.Contains("User ID was empty!", engine::LogType::Error));
    m_runtime->Step();
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(UserPrefsTest, AFailedWriteKeepsTheChangesAndIsRetriedEachFrameLoggedOnce)
{
    Init();
    m_runtime->Step();
    const std::string id = m_prefs->CurrentUserId();
    const fs::path folder = UserRoot() / id;
    // A file where the user's folder belongs makes every write fail, whoever runs the test.
    auto block = [&folder] {
        fs::remove_all(folder);
        ASSERT_TRUE(engine::File::WriteAllText(folder, "in the way"));
    };
    // Counts just the errors that carry the save data's own tag, so lines from other parts do not
    // disturb the totals.
    auto errors = [this] {
        int count = 0;
        for (const auto& line : m_log.Lines())
        {
            count += line.type == engine::LogType::Error && line.message.find("[UserPrefs]") != std::string::npos;
        }
        return count;
    };
    block();
    m_prefs->SetInt("Lives", 4);
    m_runtime->Step();
    // Taken after the first failed attempt. Three more frames add three attempts, and the frame
    // after the folder is freed adds the one that succeeds, which gives writes + 4 from then on.
    const int writes = m_prefs->writes;
    EXPECT_EQ(errors(), 1);
    m_runtime->RunFrames(3);
    EXPECT_EQ(m_prefs->writes, writes + 3) << "retried at the end of every frame";
    EXPECT_EQ(errors(), 1) << "one failure, one log line";

    // Removes the file in the way; the next write has to create the folder again by itself.
    fs::remove(folder);
    m_runtime->Step();
    EXPECT_EQ(FileOf(id)["Lives"], 4);
    m_runtime->RunFrames(2);
    EXPECT_EQ(m_prefs->writes, writes + 4) << "written once the folder is back, then left alone";

    block();
    m_prefs->SetInt("Lives", 2);
    m_runtime->Step();
    // The successful write in between ended the first run of failures, so this one is logged as
    // new.
    EXPECT_EQ(errors(), 2) << "a new failure is logged again";
    fs::remove(folder);
    m_prefs->Reset();
    EXPECT_EQ(FileOf(id)["Lives"], 2) << "the quit path still has the changes to write";
}

/// How a user data folder is made unwritable: the injected read-only fault, or a file in its place.
enum class Unwritable
{
    ReadOnlyFault,
    FileInPlace,
};

class UserPrefsUnwritableTest : public UserPrefsTest, public testing::WithParamInterface<Unwritable>
{
protected:
    // Needs a current user, so it can be called only after Init. With a file in place, the path is
    // cleared in both directions: blocking removes the folder with any save in it, and unblocking
    // removes the file. The read-only fault leaves the folder as it is.
    void Block(bool blocked)
    {
        const fs::path folder = UserRoot() / m_prefs->CurrentUserId();
        if (GetParam() == Unwritable::ReadOnlyFault)
        {
            Vantu::IO::DiskFaults::Of(*m_runtime).userDataReadOnly = blocked;
            return;
        }
        fs::remove_all(folder);
        if (blocked)
        {
            ASSERT_TRUE(engine::File::WriteAllText(folder, "in the way"));
        }
    }
};

// An unwritable user folder raises the disk-error channel once per run of failed writes, and again
// after the popup's relogin (a Reset and an Init) while it stays unwritable; nothing set is lost,
// not even across that Reset.
TEST_P(UserPrefsUnwritableTest, FailedWritesRaiseTheDiskErrorAndKeepTheData)
{
    // The test creates the channel under the name the save data raises, and counts the calls.
    auto& channel = m_runtime->GetAssets().Create<Vantu::GameEvent>("DiskErrorEvent");
    int raised = 0;
    channel.OnEvent = [&raised] { ++raised; };
    Init();
    m_runtime->Step();
    EXPECT_EQ(raised, 0);
    const std::string id = m_prefs->CurrentUserId();
    Block(true);
    m_prefs->SetInt("Lives", 4);
    m_runtime->RunFrames(3);
    EXPECT_EQ(raised, 1);
    m_prefs->Reset();
    m_runtime->RunFrames(2);
    Init();
    EXPECT_EQ(m_prefs->CurrentUserId(), id);
    // The value never reached the disk, so it has to come from what was kept in memory over the
    // Reset.
    EXPECT_EQ(m_prefs->GetInt("Lives", 0), 4);
    m_runtime->RunFrames(2);
    EXPECT_EQ(raised, 2);
    Block(false);
    m_runtime->RunFrames(2);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(FileOf(id)["Lives"], 4);
}

// A first start into an unwritable folder opens the save data (the game goes on to its popup)
// and raises the disk error at the end of the frame.
TEST_P(UserPrefsUnwritableTest, AFirstStartRaisesTheDiskErrorAndOpensTheSaveData)
{
    auto& channel = m_runtime->GetAssets().Create<Vantu::GameEvent>("DiskErrorEvent");
    int raised = 0;
    channel.OnEvent = [&raised] { ++raised; };
    if (GetParam() == Unwritable::ReadOnlyFault)
    {
        Vantu::IO::DiskFaults::Of(*m_runtime).userDataReadOnly = true;
    }
    else
    {
        // No user exists yet, so there is no user folder to block. The file takes the place of the
        // whole user root instead.
        ASSERT_TRUE(engine::File::WriteAllText(UserRoot(), "in the way"));
    }
    Init();
    EXPECT_TRUE(m_prefs->IsInit());
    m_prefs->SetInt("Lives", 5);
    m_runtime->Step();
    EXPECT_EQ(raised, 1);
    // The popup's relogin: the first start's user and value are kept though nothing was written.
    const std::string id = m_prefs->CurrentUserId();
    m_prefs->Reset();
    Init();
    EXPECT_EQ(m_prefs->CurrentUserId(), id);
    EXPECT_EQ(m_prefs->GetInt("Lives", 0), 5);
    const nlohmann::json file = FileOf(m_prefs->CurrentUserId());
    EXPECT_TRUE(file.is_null() || file.empty()) << "no save written, at most the read's empty placeholder";
}

INSTANTIATE_TEST_SUITE_P(Ways, UserPrefsUnwritableTest,
                         testing::Values(Unwritable::ReadOnlyFault, Unwritable::FileInPlace),
                         [](const testing::TestParamInfo<Unwritable>& way) {
                             return way.param == Unwritable::ReadOnlyFault ? "ReadOnlyFault" : "FileInPlace";
                         });

// Reset writes without waiting for a frame to end. The following Init finds the same user through
// the stored id and sees its own version in the file, so no update is reported.
TEST_F(UserPrefsTest, ResetWritesPendingChangesAndForgetsTheUser)
{
    Init();
    std::string id = m_prefs->CurrentUserId();
    m_prefs->SetInt("Lives", 6);
    m_prefs->Reset();
    EXPECT_FALSE(m_prefs->IsInit());
    EXPECT_EQ(m_prefs->CurrentUserId(), "");
    EXPECT_EQ(FileOf(id)["Lives"], 6);

    Init();
    EXPECT_EQ(m_prefs->CurrentUserId(), id);
    EXPECT_EQ(m_prefs->GetInt("Lives", 0), 6);
    EXPECT_FALSE(m_prefs->HasVersionBeenUpdated());
}

TEST_F(UserPrefsTest, DeleteAllStartsANewLocalUser)
{
    Init();
    std::string id = m_prefs->CurrentUserId();
    m_runtime->Step();
    // Unlike DeleteCurrentUser, this leaves a new local user current at once, without another
    // Init, and stores the new id as the last user.
    m_prefs->DeleteAll();
    EXPECT_FALSE(fs::exists(UserRoot() / id));
    EXPECT_NE(m_prefs->CurrentUserId(), id);
    EXPECT_EQ(Platform().GetString("LastUserId"), m_prefs->CurrentUserId());
    m_prefs->SetInt("Lives", 1);
    m_runtime->Step();
    EXPECT_EQ(FileOf(m_prefs->CurrentUserId())["Lives"], 1);
}

TEST_F(UserPrefsTest, CountsNonLocalUserFolders)
{
    PutFile("account-1", {});
    PutFile("account-2", {});
    // Init adds a local user as the third folder, which the count has to leave out.
    Init();
    m_runtime->Step();
    EXPECT_EQ(m_prefs->CountNonLocalUsers(), 2);
}

} // namespace

namespace
{
/// A fixed point to date files from, so that "most recently written" does not hang on the clock.
const fs::file_time_type EPOCH{std::chrono::hours(24 * 365 * 40)};

// The ways in which preferences.json, and with it the stored last user id, can be missing or
// unusable at start.
enum class LostPreferences
{
    Damaged,
    Emptied,
    Deleted,
    Folder,
    Fifo,
};

std::string LostPreferencesName(const testing::TestParamInfo<LostPreferences>& info)
{
    // Indexed by the enum's value, so the names must keep the order of the enumerators.
    constexpr std::string_view NAMES[] = {"Damaged", "Emptied", "Deleted", "Folder", "Fifo"};
    return std::string(NAMES[static_cast<int>(info.param)]);
}

class UserPrefsLostPreferencesTest : public UserPrefsTest, public testing::WithParamInterface<LostPreferences>
{
protected:
    void PutDated(const std::string& userId, const nlohmann::json& content, std::chrono::hours age)
    {
        PutFile(userId, content);
        // The date is set after the write, which would otherwise replace it. A larger age means an
        // older save.
        fs::last_write_time(UserRoot() / userId / "prefs.json", EPOCH - age);
    }
};

// With no stored id, Init has to choose among the saves on disk. The readable ones are 48 and 24
// hours old, so the local user with 2 lives wins over account-old with 1.
TEST_P(UserPrefsLostPreferencesTest, TheUserWithTheLatestReadableSaveIsOpenedAndNoPlayerIsMade)
{
    PutDated("account-old", {{"Lives", 1}}, std::chrono::hours(48));
    PutDated(std::string(LOCAL_USER), {{"Lives", 2}}, std::chrono::hours(24));
    // Newer, but not a player: a save that does not decrypt, and an empty one.
    ASSERT_TRUE(SaveFile::EnsureFile(UserRoot() / "account-stranger" / "prefs.json"));
    // Encrypted with another user's key, so the save cannot be decrypted under the name of its
    // folder.
    ASSERT_TRUE(SaveFile::WriteAllText(UserRoot() / "account-stranger" / "prefs.json", "{\"Lives\": 3}",
                                       Vantu::test::MakeCrypto("someone-else"), 1));
    ASSERT_TRUE(SaveFile::EnsureFile(UserRoot() / "Local-empty" / "prefs.json"));
    const auto strangerBytes = engine::File::ReadAllBytes(UserRoot() / "account-stranger" / "prefs.json");

    const fs::path preferences = UserRoot() / "preferences.json";
    switch (GetParam())
    {
    case LostPreferences::Damaged:
        ASSERT_TRUE(engine::File::WriteAllText(preferences, "{\"LastUserId\": \"Loc"));
        break;
    case LostPreferences::Emptied: ASSERT_TRUE(engine::File::WriteAllText(preferences, "")); break;
    case LostPreferences::Deleted: break;
    case LostPreferences::Folder: ASSERT_TRUE(fs::create_directory(preferences)); break;
    case LostPreferences::Fifo: ASSERT_EQ(::mkfifo(preferences.c_str(), 0600), 0); break;
    }
    ASSERT_TRUE(Init().has_value());
    ASSERT_TRUE(m_prefs->IsInit());
    EXPECT_EQ(m_prefs->CurrentUserId(), LOCAL_USER);
    EXPECT_EQ(m_prefs->GetInt("Lives", 0), 2);
    EXPECT_TRUE(m_log.Contains("No stored user id; opened " + std::string(LOCAL_USER), engine::LogType::Error));
    EXPECT_EQ(Platform().GetString("LastUserId"), LOCAL_USER);
    m_runtime->Step();
    // Four user folders were put on disk. When preferences.json is itself a folder it is listed as
    // well, making five; one more would mean that a new player was made.
    const std::size_t preferencesFolder = GetParam() == LostPreferences::Folder ? 1 : 0;
    EXPECT_EQ(engine::Directory::GetDirectories(UserRoot()).size(), 4u + preferencesFolder) << "no new player";
    EXPECT_EQ(engine::File::ReadAllBytes(UserRoot() / "account-stranger" / "prefs.json"), strangerBytes);
    // Only these two cases leave a regular file with unusable content to set aside. In the others
    // there is no file, or something that is not one.
    const bool damaged = GetParam() == LostPreferences::Damaged || GetParam() == LostPreferences::Emptied;
    EXPECT_EQ(engine::File::Exists(UserRoot() / "preferences.json.corrupt"), damaged);
}

INSTANTIATE_TEST_SUITE_P(Ways, UserPrefsLostPreferencesTest,
                         testing::Values(LostPreferences::Damaged, LostPreferences::Emptied, LostPreferences::Deleted,
                                         LostPreferences::Folder, LostPreferences::Fifo),
                         LostPreferencesName);

TEST_F(UserPrefsTest, ValuesOfKindsTheGettersDoNotReadAreKeptAsTheyWere)
{
    // Covers a boolean, mixed and nested values, the largest unsigned 64-bit number, which no
    // signed 64-bit type can hold, and a number beyond the range of a float. Saving another key
    // must write them all back unchanged.
    const nlohmann::json kept = {{"Flag", true},
                                 {"List", {1, "two", nullptr}},
                                 {"Object", {{"a", {{"b", 1.5}}}}},
                                 {"Huge", 18446744073709551615u},
                                 {"Big", 1e300}};
    nlohmann::json content = kept;
    content["Lives"] = 3;
    PutFile(std::string(LOCAL_USER), content);
    Platform().SetString("LastUserId", LOCAL_USER);
    Init();
    // A boolean can be read as text but not as a number, so GetInt answers its default.
    EXPECT_EQ(m_prefs->GetString("Flag", ""), "true");
    EXPECT_EQ(m_prefs->GetInt("Flag", -1), -1);
    m_prefs->SetInt("Lives", 4);
    m_runtime->Step();
    nlohmann::json expected = kept;
    expected["Lives"] = 4;
    // Init stamps the running version into the save, so this key appears although the test did not
    // set it.
    expected["LastVersion"] = "1.2.0";
    EXPECT_EQ(FileOf(std::string(LOCAL_USER)), expected);
}

TEST_F(UserPrefsTest, AnUnreadableSaveThatCannotBeKeptAsideIsNeverWrittenOver)
{
    Platform().SetString("LastUserId", "account-4");
    const fs::path fileName = UserRoot() / "account-4" / "prefs.json";
    ASSERT_TRUE(SaveFile::EnsureFile(fileName));
    // More than 16 KB of text, encrypted for someone else: the save cannot be read, and a copy of
    // it does not fit the 4096-byte limit set below.
    ASSERT_TRUE(SaveFile::WriteAllText(fileName, "{\"padding\": \"" + std::string(16 * 1024, 'p') + "\"}",
                                       Vantu::test::MakeCrypto("someone-else"), 1));
    const auto theirs = engine::File::ReadAllBytes(fileName);
    {
        // The limit ends with this block, so the later frames could write again. The file must
        // still be left alone, because its content was never set aside.
        support::FileSizeLimit fullDisk(4096);
        Init();
    }
    ASSERT_TRUE(m_prefs->IsInit()) << "the run goes on";
    m_prefs->SetInt("Lives", 1);
    m_runtime->RunFrames(3);
    // The value is kept in memory for the run although its writes are refused.
    EXPECT_EQ(m_prefs->GetInt("Lives", 0), 1);
    EXPECT_EQ(engine::File::ReadAllBytes(fileName), theirs);
    EXPECT_EQ(engine::Directory::GetFiles(fileName.parent_path()), std::vector<fs::path>{fileName})
        << "no partial copy";
    EXPECT_TRUE(m_log.Contains("Writes of user account-4 are refused", engine::LogType::Error));
    EXPECT_TRUE(m_log.Contains("Not written over the save file", engine::LogType::Error));
}

TEST_F(UserPrefsTest, AFifoOrAFolderInPlaceOfTheSaveFileLeavesTheSaveDataClosed)
{
    Platform().SetString("LastUserId", "account-5");
    const fs::path fileName = UserRoot() / "account-5" / "prefs.json";
    ASSERT_TRUE(engine::Directory::Create(fileName.parent_path()));
    for (bool fifo : {true, false})
    {
        fs::remove_all(fileName);
        ASSERT_TRUE(fifo ? ::mkfifo(fileName.c_str(), 0600) == 0 : fs::create_directory(fileName));
        // Both passes expect the same message, so the first one's line must not answer for the
        // second.
        m_log.Clear();
        ASSERT_TRUE(Init().has_value()) << "the loader still hears back";
        EXPECT_FALSE(m_prefs->IsInit()) << fifo;
        EXPECT_TRUE(m_log.Contains("the save data stays closed", engine::LogType::Error)) << fifo;
        m_runtime->Step();
        // The object at the save's path has to stay what it was, and the folder must gain no
        // regular file beside it.
        EXPECT_EQ(fs::status(fileName).type(), fifo ? fs::file_type::fifo : fs::file_type::directory);
        EXPECT_EQ(engine::Directory::GetFiles(fileName.parent_path()).size(), 0u) << fifo;
    }
}

TEST_F(UserPrefsTest, WhatAKilledRunLeftHalfWrittenIsEndedAtTheNextStart)
{
    // Killed between the save's two moves, and again while saving the preference file.
    const fs::path folder = UserRoot() / std::string(LOCAL_USER);
    ASSERT_TRUE(engine::Directory::Create(folder));
    ASSERT_TRUE(engine::File::WriteAllText(folder / "prefs.json.ALT.7.txt", "{}"));
    // Encrypted saves are written through a scratch file and then renamed, which leaves a valid
    // save under the temporary name. The two leftovers share a number, and prefs.json itself is
    // absent.
    ASSERT_TRUE(SaveFile::EnsureFile(folder / "scratch.json"));
    ASSERT_TRUE(SaveFile::WriteAllText(folder / "scratch.json", "{\"LastVersion\": \"1.2.0\"}",
                                       Vantu::test::MakeCrypto(LOCAL_USER), 1));
    ASSERT_TRUE(engine::File::Replace(folder / "scratch.json", folder / "prefs.json.TEMP.7.txt"));
    ASSERT_TRUE(engine::File::WriteAllText(UserRoot() / "preferences.json.tmp.Ab12Cd", "{\"LastUs"));

    Init();
    // No last user id was stored, so the local user is found by its save alone, which means the
    // half-finished save has to be completed in time for that search.
    EXPECT_EQ(m_prefs->CurrentUserId(), LOCAL_USER);
    EXPECT_EQ(engine::Directory::GetFiles(folder), std::vector<fs::path>{folder / "prefs.json"});
    EXPECT_FALSE(fs::exists(UserRoot() / "preferences.json.tmp.Ab12Cd"));
}

} // namespace
