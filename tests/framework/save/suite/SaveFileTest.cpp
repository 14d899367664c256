/*
 * Exercises SaveFile on real folders: encrypted writes, recovery from interrupted ones, copies
 * kept of unreadable files, and failures caused by the file system. The fixture gives each test
 * its own temporary folder, cipher and log capture, and builds the expected disk bytes itself
 * instead of asking SaveFile for them. Most tests put files in place, make one or more SaveFile
 * calls, then compare the returned text, the bytes on disk and the names left in the folder.
 * Reading is not passive here: it can move, delete or create files, so the order of reads and
 * checks matters.
 */
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Runtime.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "framework/kernel/Debug.h"
#include "framework/save/SaveFile.h"
#include "framework/save/SaveTestSupport.h"
#include "support/FileSizeLimit.h"

namespace
{
using Vantu::IO::SaveFile;
namespace fs = std::filesystem;

// Serves both as the folder name and as the user part of the pass phrase.
constexpr std::string_view USER = "Local-11111111-2222-4333-8444-555555555555";

class SaveFileTest : public testing::Test
{
protected:
    // The constructor body runs after the members are built, so the runtime already exists when
    // its logging switch is set.
    SaveFileTest() : m_crypto(Vantu::test::MakeCrypto(USER)) { Vantu::Debug::SetEnableLogging(true); }

    fs::path Folder() const { return m_temp.Path() / USER; }
    fs::path Prefs() const { return Folder() / "prefs.json"; }

    // Builds the disk format by hand: the bytes E and N, then the cipher. Equal text gives equal
    // bytes, so tests can compare whole files.
    engine::Bytes Encrypted(std::string_view text) const
    {
        engine::Bytes bytes = {'E', 'N'};
        engine::Bytes cipher = m_crypto.Encrypt(engine::AsBytes(text));
        bytes.insert(bytes.end(), cipher.begin(), cipher.end());
        return bytes;
    }
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    void Put(const std::string& name, const engine::Bytes& bytes) const
    {
        ASSERT_TRUE(engine::Directory::Create(Folder()));
        ASSERT_TRUE(engine::File::WriteAllBytes(Folder() / name, bytes));
    }
    // Subfolders do not appear in the result. Callers compare whole vectors, so the order of the
    // names counts too.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const fs::path& file : engine::Directory::GetFiles(Folder()))
        {
            names.push_back(file.filename().string());
        }
        return names;
    }

    // The run whose logging switch the test sets.
    engine::Runtime m_runtime;
    Vantu::test::TempFolder m_temp;
    Vantu::IO::CryptoUtility m_crypto;
    Vantu::test::LogCapture m_log;
};

TEST_F(SaveFileTest, WriteLeavesOnlyTheEncryptedFile)
{
    ASSERT_TRUE(SaveFile::EnsureFile(Prefs()));
    // The placeholder is plain text; encryption starts with the first real write.
    EXPECT_EQ(engine::File::ReadAllText(Prefs()), "{}");

    ASSERT_TRUE(SaveFile::WriteAllText(Prefs(), "{\"a\": 1}", m_crypto, 1700000000));
    EXPECT_EQ(engine::File::ReadAllBytes(Prefs()), Encrypted("{\"a\": 1}"));
    EXPECT_EQ(Names(), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(SaveFile::ReadAllText(Prefs(), m_crypto), "{\"a\": 1}");
}

TEST_F(SaveFileTest, WriteRefusesEmptyTextAndMissingFile)
{
    Put("prefs.json", Encrypted("{\"old\": 1}"));
    EXPECT_FALSE(SaveFile::WriteAllText(Prefs(), "", m_crypto, 1));
    EXPECT_TRUE(m_log.Contains("WriteAllText - EMPTY CONTENT!", engine::LogType::Error));
    // The refused write must leave the earlier save byte for byte as it was.
    EXPECT_EQ(engine::File::ReadAllBytes(Prefs()), Encrypted("{\"old\": 1}"));

    // A failed write is a forced error: it shows even with logging switched off.
    Vantu::Debug::SetEnableLogging(false);
    fs::path missing = m_temp.Path() / "nobody" / "prefs.json";
    EXPECT_FALSE(SaveFile::WriteAllText(missing, "{}", m_crypto, 1));
    EXPECT_TRUE(m_log.Contains("[UserPrefs] WriteAllText failed", engine::LogType::Error));
    // A write needs an existing file, and its failure must leave neither the file nor a temporary
    // one behind.
    EXPECT_FALSE(engine::File::Exists(missing));
    EXPECT_FALSE(engine::File::Exists(SaveFile::TempFileName(missing, 1)));
}

// A folder left by an interrupted write (or by a stranger), and what one read makes of it.
struct RecoveryCase
{
    const char* name;
    std::map<std::string, std::string> files; // name -> clear text, encrypted on disk
    // Empty when the read finds nothing it can use.
    std::string expectedText;
    std::vector<std::string> expectedNames;
};

// A file missing beside both a TEMP and an ALT means a write stopped between its two moves, so the
// TEMP is the newer save. A TEMP without an ALT may be half written, so it is left where it is and
// the text comes back empty. Timestamps compare as numbers: 100 beats 99, although "99" sorts
// later as text. Words such as "new" are not JSON, so those rows show which file is picked when no
// candidate parses.
const RecoveryCase RECOVERY_CASES[] = {
    {"FileWithStrayTempAndAlt",
     {{"prefs.json", "old"},
      {"prefs.json.TEMP.200.txt", "new"},
      {"prefs.json.ALT.100.txt", "older"},
      {"prefs.json.TEMP.9.txt", "x"}},
     "old",
     {"prefs.json"}},
    {"BetweenTheTwoMoves",
     {{"prefs.json.TEMP.100.txt", "new"}, {"prefs.json.ALT.100.txt", "old"}},
     "new",
     {"prefs.json"}},
    {"LargestTempTimestampWins",
     {{"prefs.json.TEMP.99.txt", "stale"}, {"prefs.json.TEMP.100.txt", "new"}, {"prefs.json.ALT.100.txt", "old"}},
     "new",
     {"prefs.json"}},
    {"UnreadableTimestampIsChosenWhenMet",
     {{"prefs.json.TEMP.5.txt", "five"}, {"prefs.json.TEMP.x.txt", "odd"}, {"prefs.json.ALT.5.txt", "old"}},
     "odd",
     {"prefs.json"}},
    {"AfterTheSecondMove", {{"prefs.json", "new"}, {"prefs.json.ALT.100.txt", "old"}}, "new", {"prefs.json"}},
    {"OnlyAltRestoresTheOldFile", {{"prefs.json.ALT.100.txt", "old"}}, "old", {"prefs.json"}},
    {"OnlyTempIsNotTrusted", {{"prefs.json.TEMP.100.txt", "partial"}}, "", {"prefs.json", "prefs.json.TEMP.100.txt"}},
    // A side file takes the file's place only once it decrypts and parses.
    {"DamagedTempGivesWayToAReadableAlt",
     {{"prefs.json.TEMP.200.txt", "{\"Lives\": 5, \"cut"}, {"prefs.json.ALT.200.txt", "{\"Lives\": 4}"}},
     "{\"Lives\": 4}",
     {"prefs.json"}},
    {"AReadableTempBeatsAReadableAlt",
     {{"prefs.json.TEMP.200.txt", "{\"Lives\": 5}"}, {"prefs.json.ALT.200.txt", "{\"Lives\": 4}"}},
     "{\"Lives\": 5}",
     {"prefs.json"}},
    {"AnUnparsableFileIsKeptAsideForAReadableAlt",
     {{"prefs.json", "{\"Lives\": 5, \"cut"}, {"prefs.json.ALT.200.txt", "{\"Lives\": 4}"}},
     "{\"Lives\": 4}",
     {"prefs.json", "prefs.json.unreadable.1"}},
    // With the file missing, every side file is tried before an unreadable one is put back.
    {"AnUnreadableNewestAltGivesWayToAnOlderReadableOne",
     {{"prefs.json.ALT.300.txt", "{\"Lives\": 5, \"cut"}, {"prefs.json.ALT.200.txt", "{\"Lives\": 4}"}},
     "{\"Lives\": 4}",
     {"prefs.json"}},
    {"AnOlderReadableTempIsTriedBeforeTheAlts",
     {{"prefs.json.TEMP.300.txt", "{\"cut"},
      {"prefs.json.TEMP.250.txt", "{\"Lives\": 3}"},
      {"prefs.json.ALT.300.txt", "{\"Lives\": 2}"}},
     "{\"Lives\": 3}",
     {"prefs.json"}},
    {"OtherFilesSideFilesAreLeftAlone",
     {{"prefs.json", "mine"}, {"appConfig.json.TEMP.1.txt", "theirs"}, {"prefs.json.unreadable.1", "kept"}},
     "mine",
     {"appConfig.json.TEMP.1.txt", "prefs.json", "prefs.json.unreadable.1"}},
};

// Combines the fixture's helpers with a parameter, so each table row runs in a fresh folder.
class SaveFileRecoveryTest : public SaveFileTest, public testing::WithParamInterface<RecoveryCase>
{};

TEST_P(SaveFileRecoveryTest, ReadRecoversTheFolder)
{
    for (const auto& [name, text] : GetParam().files)
    {
        Put(name, Encrypted(text));
    }
    // The read does the recovery, so it has to come before the names are listed.
    EXPECT_EQ(SaveFile::ReadAllText(Prefs(), m_crypto), GetParam().expectedText);
    EXPECT_EQ(Names(), GetParam().expectedNames);
}

// The row's name becomes part of the test name, where googletest accepts only letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(States, SaveFileRecoveryTest, testing::ValuesIn(RECOVERY_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SaveFileTest, MissingFolderGivesEmptyTextAndAPlaceholder)
{
    // Only the first read answers with empty text. It leaves the placeholder behind, so the second
    // read finds a valid empty object.
    EXPECT_EQ(SaveFile::ReadAllText(Prefs(), m_crypto), "");
    EXPECT_EQ(engine::File::ReadAllText(Prefs()), "{}");
    EXPECT_EQ(SaveFile::ReadAllText(Prefs(), m_crypto), "{}");
}

struct DecodeCase
{
    const char* name;
    std::string bytes;
    // No value means that decoding failed, which is different from decoding to an empty text.
    std::optional<std::string> text;
};

TEST_F(SaveFileTest, DecodeTakesHeaderlessBytesAsText)
{
    // "E" is too short to hold the header, so it counts as text. After "EN" a cipher must follow:
    // four bytes are no whole block, and zero bytes fail as well, because even an empty text
    // encrypts to one block. The byte ff cannot occur in UTF-8, so headerless data is checked too.
    const DecodeCase cases[] = {
        {"plain json", "{\"a\":1}", "{\"a\":1}"},
        {"one byte E", "E", "E"},
        {"EN and a broken block", "EN0123", std::nullopt},
        {"EN alone", "EN", std::nullopt},
        {"invalid UTF-8", "{\"a\":\"\xff\"}", std::nullopt},
    };
    for (const DecodeCase& c : cases)
    {
        EXPECT_EQ(SaveFile::DecodeBytes(engine::AsBytes(c.bytes), m_crypto), c.text) << c.name;
    }
}

TEST_F(SaveFileTest, PlainFileIsReadThenReplacedEncrypted)
{
    // Written without the header, so the read takes the bytes as they are; the next write turns
    // the file into the encrypted form.
    Put("prefs.json", {'{', '}'});
    ASSERT_EQ(SaveFile::ReadAllText(Prefs(), m_crypto), "{}");
    ASSERT_TRUE(SaveFile::WriteAllText(Prefs(), "{\"b\": 2}", m_crypto, 5));
    EXPECT_EQ(engine::File::ReadAllBytes(Prefs()), Encrypted("{\"b\": 2}"));
}

TEST_F(SaveFileTest, UnreadableFileIsKeptAsideAndLeftUnchanged)
{
    Vantu::IO::CryptoUtility stranger = Vantu::test::MakeCrypto("Local-stranger");
    engine::Bytes theirs = Encrypted("{\"secret-content\": 7}");
    Put("prefs.json", theirs);

    EXPECT_EQ(SaveFile::ReadAllText(Prefs(), stranger), "");
    // The file stays in place, so the second read fails on it again and makes a second copy under
    // the next number.
    EXPECT_EQ(SaveFile::ReadAllText(Prefs(), stranger), "");
    EXPECT_EQ(engine::File::ReadAllBytes(Prefs()), theirs);
    EXPECT_EQ(engine::File::ReadAllBytes(Folder() / "prefs.json.unreadable.1"), theirs);
    EXPECT_EQ(engine::File::ReadAllBytes(Folder() / "prefs.json.unreadable.2"), theirs);
    EXPECT_TRUE(m_log.Contains("cannot be decrypted", engine::LogType::Error));

    // Once replaced, the kept copy still holds the player's data.
    ASSERT_TRUE(SaveFile::WriteAllText(Prefs(), "{}", stranger, 9));
    // The copy still has the first user's encryption, so the first user's cipher must open it even
    // after the stranger has replaced the file.
    EXPECT_EQ(SaveFile::ReadAllText(Folder() / "prefs.json.unreadable.1", m_crypto), "{\"secret-content\": 7}");
}

TEST_F(SaveFileTest, EmptyFileIsAFailureButNotKeptAside)
{
    Put("prefs.json", {});
    EXPECT_EQ(SaveFile::ReadAllText(Prefs(), m_crypto), "");
    // An empty file has no data worth keeping, so no numbered copy may appear.
    EXPECT_EQ(Names(), std::vector<std::string>{"prefs.json"});
}

TEST_F(SaveFileTest, NeitherContentNorSecretsReachTheLog)
{
    ASSERT_TRUE(SaveFile::EnsureFile(Prefs()));
    ASSERT_TRUE(SaveFile::WriteAllText(Prefs(), "{\"k\": \"hidden-value\"}", m_crypto, 3));
    Vantu::IO::CryptoUtility stranger = Vantu::test::MakeCrypto("Local-stranger");
    // The failing read makes the error path write its messages, so the search below covers those
    // as well as the normal path.
    EXPECT_EQ(SaveFile::ReadAllText(Prefs(), stranger), "");
    EXPECT_EQ(SaveFile::ReadAllText(Prefs(), m_crypto), "{\"k\": \"hidden-value\"}");
    for (std::string_view secret : {std::string_view("hidden-value"), Vantu::test::SALT, Vantu::test::SUFFIX})
    {
        EXPECT_FALSE(m_log.ContainsAnywhere(secret)) << secret;
    }
}

TEST_F(SaveFileTest, KeepingAsideSkipsWhatIsInTheWayAndDeletesOnlyOldCopies)
{
    // A fixed time is handed to KeepAside, so the ages below do not depend on the real clock.
    const fs::file_time_type now{std::chrono::hours(24 * 365 * 40)};
    Put("prefs.json", Encrypted("{\"Lives\": 3}"));
    // A folder holds number 1, so the search for a free number must step over something that is
    // not a file.
    ASSERT_TRUE(engine::Directory::Create(Folder() / "prefs.json.unreadable.1"));
    for (int n = 2; n <= 101; ++n)
    {
        const std::string name = "prefs.json.unreadable." + std::to_string(n);
        Put(name, {'x'});
        // Copy 2 is 29 days old and copies 3 to 101 are 31 days old, which puts one on the near
        // side of the age limit and the rest beyond it.
        const auto age = n == 2 ? std::chrono::hours(24 * 29) : std::chrono::hours(24 * 31);
        fs::last_write_time(Folder() / name, now - age);
    }
    Put("appConfig.json.unreadable.1", {'y'});
    // Far older than the limit, but it belongs to another save file, so the clean-up must not
    // touch it.
    fs::last_write_time(Folder() / "appConfig.json.unreadable.1", now - std::chrono::hours(24 * 400));

    ASSERT_TRUE(SaveFile::KeepAside(Prefs(), now)) << "a hundred old copies do not block a new one";
    // Copies 3 to 101 are deleted before a number is chosen. Number 1 is taken by the folder and 2
    // by the recent copy, so the new copy gets 3.
    EXPECT_EQ(Names(), (std::vector<std::string>{"appConfig.json.unreadable.1", "prefs.json", "prefs.json.unreadable.2",
                                                 "prefs.json.unreadable.3"}));
    EXPECT_EQ(engine::File::ReadAllBytes(Folder() / "prefs.json.unreadable.3"), Encrypted("{\"Lives\": 3}"));
    EXPECT_TRUE(engine::Directory::Exists(Folder() / "prefs.json.unreadable.1"));
}

TEST_F(SaveFileTest, AnUnreadableFileThatCannotBeKeptAsideIsLeftAloneAndSaidSo)
{
    Vantu::IO::CryptoUtility stranger = Vantu::test::MakeCrypto("Local-stranger");
    // More than 16 KB of content against a limit of 4096, so the copy cannot be completed.
    const engine::Bytes theirs = Encrypted("{\"padding\": \"" + std::string(16 * 1024, 'p') + "\"}");
    Put("prefs.json", theirs);
    // Starts as success, so the later check proves that the call set it.
    SaveFile::ReadOutcome outcome = SaveFile::ReadOutcome::Read;
    {
        support::FileSizeLimit fullDisk(4096);
        EXPECT_EQ(SaveFile::ReadAllText(Prefs(), stranger, &outcome), "");
    }
    EXPECT_EQ(outcome, SaveFile::ReadOutcome::NotKeptAside);
    EXPECT_TRUE(m_log.Contains("Cannot keep the unreadable save file", engine::LogType::Error));
    EXPECT_EQ(Names(), std::vector<std::string>{"prefs.json"}) << "no partial copy";
    // With no copy made, the original is the only one left and must not change.
    EXPECT_EQ(engine::File::ReadAllBytes(Prefs()), theirs);
}

TEST_F(SaveFileTest, APlaceholderPastTheFileSizeLimitLeavesNoFile)
{
    std::string error;
    {
        // With a limit of zero not even the two placeholder bytes can be written.
        support::FileSizeLimit limit(0);
        EXPECT_FALSE(SaveFile::EnsureFile(Prefs(), &error));
    }
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    // An empty file left here would be taken for a damaged save by the next read.
    EXPECT_TRUE(Names().empty());
}

TEST_F(SaveFileTest, AFifoOrAFolderInPlaceOfTheFileIsAReadErrorLeftInPlace)
{
    ASSERT_TRUE(engine::Directory::Create(Folder()));
    for (bool fifo : {true, false})
    {
        // Clears the FIFO of the first round so that the folder can take its name.
        fs::remove_all(Prefs());
        ASSERT_TRUE(fifo ? ::mkfifo(Prefs().c_str(), 0600) == 0 : fs::create_directory(Prefs()));
        SaveFile::ReadOutcome outcome = SaveFile::ReadOutcome::Read;
        // Opening a FIFO for reading normally waits for a writer, so a plain open would hang the
        // test here.
        EXPECT_EQ(SaveFile::ReadAllText(Prefs(), m_crypto, &outcome), "");
        EXPECT_EQ(outcome, SaveFile::ReadOutcome::ReadError) << fifo;
        EXPECT_EQ(fs::status(Prefs()).type(), fifo ? fs::file_type::fifo : fs::file_type::directory);
        // Writing must be refused as well, since it would otherwise move the odd entry aside.
        EXPECT_FALSE(SaveFile::WriteAllText(Prefs(), "{}", m_crypto, 1)) << fifo;
    }
    EXPECT_TRUE(m_log.Contains("Save file cannot be read", engine::LogType::Error));
}

TEST(SaveFileNameTest, SideFileNamesAndTimestamps)
{
    EXPECT_EQ(SaveFile::TempFileName("/u/prefs.json", 1700000000), fs::path("/u/prefs.json.TEMP.1700000000.txt"));
    EXPECT_EQ(SaveFile::AltFileName("/u/prefs.json", -3), fs::path("/u/prefs.json.ALT.-3.txt"));
    // The part before the extension must be a number as a whole, so "12a" and an empty part give
    // nothing. The twenty-digit value is beyond the 64-bit maximum of about 9.2e18 and must be
    // rejected, not cut down to fit. A minus sign is allowed, matching the names built above.
    const std::pair<std::string_view, std::optional<std::int64_t>> cases[] = {
        {"prefs.json.TEMP.1700000000.txt", 1700000000},
        {"prefs.json.ALT.-3.txt", -3},
        {"prefs.json.TEMP.12a.txt", std::nullopt},
        {"prefs.json.TEMP..txt", std::nullopt},
        {"prefs.json.TEMP.99999999999999999999.txt", std::nullopt},
        {"noextension", std::nullopt},
        {".txt", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
    {
        EXPECT_EQ(SaveFile::ParseTimestamp(name), expected) << name;
    }
}

} // namespace
