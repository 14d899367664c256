/*
 * Tests PreferenceStore and ProtectedKeyStore on real files in a temporary folder. A typical test
 * changes values through one store, lets it go out of scope and opens another on the same folder,
 * so that what it reads comes from disk. A store loads its file when constructed and writes it on
 * Save, or at destruction if changes are pending. Trouble with the file goes to the log while the
 * store stays usable, so a LogCapture has to exist before the store whose messages it checks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "IoTestSupport.h"
#include "engine/io/File.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/ProtectedKeyStore.h"

namespace
{
using engine::File;
using engine::LogType;
using engine::PreferenceStore;
using engine::ProtectedKeyStore;

class PreferenceStoreTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so no preferences file carries over from one
    // to the next.
    engine::test::TempFolder m_folder;
};

TEST_F(PreferenceStoreTest, ValuesSurviveSaveAndReload)
{
    {
        PreferenceStore store(m_folder.Path());
        EXPECT_FALSE(store.HasKey("LastUserId"));
        store.SetString("LastUserId", "Local-1");
        store.SetInt("MusicMuted", 1);
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, and
        // negating it would give a wider type.
        store.SetInt("Big", -2147483647 - 1);
        store.SetFloat("Volume", 0.1f);
        store.SetString("Volume2", "replaced below");
        // Setting a key again replaces its type as well as its value: the string is gone and a
        // float is read back.
        store.SetFloat("Volume2", 2.0f);
        store.SetString("Gone", "x");
        store.DeleteKey("Gone");
        store.DeleteKey("NeverThere");
        EXPECT_TRUE(store.Save());
    }
    PreferenceStore store(m_folder.Path());
    EXPECT_EQ(store.GetString("LastUserId"), "Local-1");
    EXPECT_EQ(store.GetInt("MusicMuted"), 1);
    EXPECT_EQ(store.GetInt("Big"), -2147483647 - 1);
    // The comparison is exact, so the file must hold enough digits to give back the very same
    // float.
    EXPECT_EQ(store.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(store.GetFloat("Volume2"), 2.0f) << "a whole float stays a float";
    EXPECT_FALSE(store.HasKey("Gone"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("LastUserId"));
    EXPECT_TRUE(store.Save());
    // A third store reads the file again, which shows that DeleteAll reached the disk and not only
    // memory.
    EXPECT_FALSE(PreferenceStore(m_folder.Path()).HasKey("MusicMuted"));
}

TEST_F(PreferenceStoreTest, GettersAnswerTheirDefaultForAbsentOrOtherTypes)
{
    ASSERT_TRUE(File::WriteAllText(m_folder / "preferences.json",
                                   R"({"i": 5, "f": 1.5, "s": "text", "huge": 4294967296, "b": true, "n": null})"));
    PreferenceStore store(m_folder.Path());
    // The getters do not convert: the integer 5 read as a float gives the default, and so does 1.5
    // read as an int. 4294967296 is 2 to the power 32, which must give the default and not wrap to
    // 0.
    struct Case
    {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    const Case cases[] = {
        {"i", 5, -1.0f, "-"},  {"f", -1, 1.5f, "-"},  {"s", -1, -1.0f, "text"},   {"huge", -1, -1.0f, "-"},
        {"b", -1, -1.0f, "-"}, {"n", -1, -1.0f, "-"}, {"absent", -1, -1.0f, "-"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(store.GetString(c.key, "-"), c.asString) << c.key;
    }
    // HasKey tells only whether the key is present, so it is true even for a boolean that none of
    // the three getters can read.
    EXPECT_TRUE(store.HasKey("b"));
}

TEST_F(PreferenceStoreTest, PendingChangesAreWrittenAtDestructionNotBefore)
{
    // The "nested" folder does not exist yet, so the write at destruction has to create it too.
    const std::filesystem::path path = m_folder / "nested" / "settings.json";
    {
        PreferenceStore store(m_folder / "nested", "settings.json");
        store.SetInt("SfxMuted", 1);
        EXPECT_FALSE(File::Exists(path));
    }
    EXPECT_EQ(PreferenceStore(m_folder / "nested", "settings.json").GetInt("SfxMuted"), 1);
}

TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty)
{
    // The three kinds of damage are text cut off inside a string, valid JSON that is not an
    // object, and bytes that are not UTF-8.
    for (const char* damaged : {"{\"LastUserId\": \"Local-", "[1, 2]", "\xff\xfe garbage"})
    {
        const std::filesystem::path path = m_folder / "preferences.json";
        ASSERT_TRUE(File::WriteAllText(path, damaged));
        engine::test::LogCapture log;
        PreferenceStore store(m_folder.Path());
        EXPECT_FALSE(store.HasKey("LastUserId"));
        EXPECT_TRUE(log.Contains("[PreferenceStore] ", LogType::Error)) << damaged;
        // The loop reuses one folder, so from the second round on the copy set aside must replace
        // the previous one.
        EXPECT_EQ(File::ReadAllText(m_folder / "preferences.json.corrupt"), damaged);
        store.SetString("LastUserId", "Local-2");
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferenceStore(m_folder.Path()).GetString("LastUserId"), "Local-2");
    }
}

TEST_F(PreferenceStoreTest, AFifoOrAFolderInPlaceOfTheFileIsALoggedErrorNotAHang)
{
    const std::filesystem::path path = m_folder / "preferences.json";
    // Opening a FIFO for reading normally blocks until a writer appears, so the store must notice
    // the file type or the test would hang here.
    for (bool fifo : {true, false})
    {
        std::filesystem::remove_all(path);
        ASSERT_TRUE(fifo ? ::mkfifo(path.c_str(), 0600) == 0 : std::filesystem::create_directory(path));
        engine::test::LogCapture log;
        PreferenceStore store(m_folder.Path());
        EXPECT_FALSE(store.HasKey("LastUserId"));
        EXPECT_TRUE(log.Contains("[PreferenceStore] cannot read", LogType::Error)) << fifo;
    }
}

TEST_F(PreferenceStoreTest, TempFilesOfAKilledSaveAreDeletedAtTheNextLoad)
{
    // The deleted name is the store's own file name, ".tmp." and six characters. The two that stay
    // have another store's file name or a seven-character ending.
    ASSERT_TRUE(File::WriteAllText(m_folder / "preferences.json.tmp.a1B2c3", "{\"LastUserId\": \"Lo"));
    ASSERT_TRUE(File::WriteAllText(m_folder / "other.json.tmp.a1B2c3", "theirs"));
    ASSERT_TRUE(File::WriteAllText(m_folder / "preferences.json.tmp.notours", "kept"));
    PreferenceStore store(m_folder.Path());
    EXPECT_FALSE(File::Exists(m_folder / "preferences.json.tmp.a1B2c3"));
    EXPECT_TRUE(File::Exists(m_folder / "other.json.tmp.a1B2c3"));
    EXPECT_TRUE(File::Exists(m_folder / "preferences.json.tmp.notours"));
}

TEST_F(PreferenceStoreTest, ValuesThatJsonCannotHoldStayReadable)
{
    {
        PreferenceStore store(m_folder.Path());
        store.SetFloat("inf", std::numeric_limits<float>::infinity());
        store.SetString("bytes", "\xff\xfe");
    }
    engine::test::LogCapture log;
    PreferenceStore store(m_folder.Path());
    // Infinity comes back as a stored 0 and not as the default of -1, which a null would give, as
    // the key "n" does in the getter test.
    EXPECT_EQ(store.GetFloat("inf", -1.0f), 0.0f);
    EXPECT_TRUE(store.HasKey("bytes"));
    EXPECT_TRUE(log.Lines().empty()) << "the file must not come back as damaged";
}

TEST(ProtectedKeyStoreTest, SecretsLiveInAPrivateFileAndNeverInTheLog)
{
    engine::test::TempFolder folder;
    const std::string token = "EAAB-secret-token-value";
    // The capture spans the whole test, so the last check covers the messages from saving, from
    // tightening the mode and from the damaged file.
    engine::test::LogCapture log;
    {
        ProtectedKeyStore store(folder.Path());
        store.SetString("LastFBAccessToken", token);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(File::Mode(store.GetPath()), File::PRIVATE_MODE);
    }
    EXPECT_EQ(ProtectedKeyStore(folder.Path()).GetString("LastFBAccessToken"), token);

    // A widened mode is tightened on open; damage is reported without quoting the content.
    const std::filesystem::path path = folder / "keystore.json";
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    EXPECT_EQ(ProtectedKeyStore(folder.Path()).GetString("LastFBAccessToken"), token);
    EXPECT_EQ(File::Mode(path), File::PRIVATE_MODE);
    EXPECT_TRUE(log.Contains("[ProtectedKeyStore] ", LogType::Warning));

    // The text ends right after the token, without its closing quote, where a parser's message
    // would tend to quote what it last read.
    ASSERT_TRUE(File::WriteAllText(path, "{\"LastFBAccessToken\": \"" + token));
    EXPECT_FALSE(ProtectedKeyStore(folder.Path()).HasKey("LastFBAccessToken"));
    EXPECT_TRUE(log.Contains("[ProtectedKeyStore] ", LogType::Error));
    // Looks for a piece of the token, so that a partial quotation is caught as well.
    EXPECT_FALSE(log.ContainsAnywhere("secret-token"));
}

} // namespace
