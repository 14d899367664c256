/*
 * Checks how the store joins numbered pack archives into one list of levels and hands out a
 * level's text by its number. Each test writes its packs first and then has the store process
 * them, since the list is built at that point and reads rely on it. The recurring rule is that a
 * missing or damaged pack keeps its ten places empty, so the levels behind it keep their numbers.
 * Further tests cover legacy files, the service's device copies, the decoding of entries and the
 * archive builder.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelPackStoreFixture.h"
#include "LevelTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "engine/io/IoTestSupport.h"
#include "level/data/LevelPackStore.h"
#include "level/data/LevelReader.h"
#include "support/GameLogCapture.h"
#include "support/ScriptedRemoteAssets.h"
#include "support/TempFolder.h"

namespace
{

using namespace VurOzaCore;
using testing::Contains;
using testing::HasSubstr;

using LevelPackStoreTest = VurOzaCore::test::LevelPackStoreTest;

TEST_F(LevelPackStoreTest, SecondPackContinuesTheNumbering)
{
    WritePack(1, 10);
    WritePack(2, 10);
    LevelPackStore store(m_folder.Path());
    ASSERT_TRUE(store.TryProcessLevelAssets());
    EXPECT_EQ(store.TotalLevelCount(), 20);
    // The index starts at 0, so index 10 is level 11. The prefix is the name given in the pack's
    // order file, "Pack2", not the archive's name LevelPack2.zip.
    EXPECT_EQ(store.GetLevelList().GetLevelByIndex(10), "Pack2/L2_1");
    EXPECT_EQ(LevelName(store, 11), "L2_1");
    // These values come from the read just above; processing alone does not load level 11.
    EXPECT_EQ(store.LastLoadedLevelNumber(), 11);
    EXPECT_EQ(store.LastLoadedLevelPath(), "Pack2/L2_1");
}

TEST_F(LevelPackStoreTest, MissingPackLeavesPlaceholders)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    WritePack(1, 10);
    WritePack(3, 10);
    LevelPackStore store(m_folder.Path());
    ASSERT_TRUE(store.TryProcessLevelAssets());
    EXPECT_EQ(store.TotalLevelCount(), 30);
    // Index 15 is level 16, one of the ten places held for pack 2. An empty name marks such a
    // place, and reading it gives no text.
    EXPECT_EQ(store.GetLevelList().GetLevelByIndex(15), "");
    EXPECT_EQ(LevelName(store, 15), "");
    EXPECT_EQ(LevelName(store, 21), "L3_1");
    EXPECT_THAT(log.Messages(), Contains("[CoreManager] File 'LevelPack2.zip' is missing"));
}

// Pack 1 fills eight places, and the next pack goes on inside the same ten: its first eight levels
// are passed over, so L2_9 lands at index 8 and L2_10 at index 9. The total is therefore 10, not
// 18.
TEST_F(LevelPackStoreTest, ShortPackShiftsTheNextPack)
{
    WritePack(1, 8);
    WritePack(2, 10);
    LevelPackStore store(m_folder.Path());
    ASSERT_TRUE(store.TryProcessLevelAssets());
    EXPECT_EQ(store.TotalLevelCount(), 10);
    EXPECT_EQ(store.GetLevelList().GetLevelByIndex(8), "Pack2/L2_9");
    EXPECT_EQ(LevelName(store, 9), "L2_9");
}

/// A pack that cannot be read keeps its ten places empty, with a logged error, so that no level of
/// another pack takes its numbers.
class UnreadablePack : public LevelPackStoreTest, public testing::WithParamInterface<std::string>
{};

TEST_P(UnreadablePack, KeepsItsPlacesEmptyWithALoggedError)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    WritePack(1, 10);
    WritePack(2, 10);
    WritePack(3, 10);
    const std::filesystem::path second = m_folder / "LevelPack" / LevelPackStore::LevelPackFileName(2);
    std::string error;
    if (GetParam() == "NoOrder")
    {
        // Overwrites the good archive with one that holds all ten levels but no levels.json, so
        // the store cannot tell their order.
        WritePack(2, 10, false);
    }
    else if (GetParam() == "EmptyOrder")
    {
        ASSERT_TRUE(glimmer::tools::LevelPackBuilder::WriteZip(
            second, {{"levels.json", R"({"originalLevelPack": "Pack2", "levels": []})"}}, error));
    }
    else if (GetParam() == "OrderNotJson")
    {
        ASSERT_TRUE(glimmer::tools::LevelPackBuilder::WriteZip(second, {{"levels.json", "levels"}}, error));
    }
    else if (GetParam() == "Truncated")
    {
        // A ZIP archive keeps its directory at the end, so cutting off the second half removes the
        // index while the start still looks right.
        std::filesystem::resize_file(second, std::filesystem::file_size(second) / 2);
    }
    else
    {
        engine::File::WriteAllText(second, "not a zip archive");
    }
    LevelPackStore store(m_folder.Path());
    ASSERT_TRUE(store.TryProcessLevelAssets());
    EXPECT_EQ(store.TotalLevelCount(), 30);
    // Levels 10 and 21 are the neighbours on both sides of the gap, and 11 and 20 are its first
    // and last place.
    EXPECT_EQ(LevelName(store, 10), "L1_10");
    EXPECT_EQ(LevelName(store, 11), "");
    EXPECT_EQ(LevelName(store, 20), "");
    EXPECT_EQ(LevelName(store, 21), "L3_1");
    // Taken after the reads, so the count of one also shows that asking for levels of the damaged
    // pack does not log the error again.
    const auto errors = log.Lines();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const auto& line) {
                                return line.type == engine::LogType::Error &&
                                       line.message.find("LevelPack2.zip cannot be read") != std::string::npos;
                            }),
              1);
}

// Each string selects the damage in the test body and also names the test. NotAZip is handled by
// the final else, so a misspelled name would end up there without notice.
INSTANTIATE_TEST_SUITE_P(Damages, UnreadablePack,
                         testing::Values("NoOrder", "EmptyOrder", "OrderNotJson", "Truncated", "NotAZip"),
                         [](const testing::TestParamInfo<std::string>& damage) { return damage.param; });

TEST_F(LevelPackStoreTest, ADamagedFirstPackNeverHandsOutAnotherPacksLevel)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    WritePack(1, 10);
    WritePack(2, 10);
    // The text begins with the signature of a ZIP entry, so looking at the first bytes is not
    // enough to reject it. The space ends the \x04 escape, which would otherwise take the
    // following "da" as more hex digits.
    engine::File::WriteAllText(m_folder / "LevelPack" / LevelPackStore::LevelPackFileName(1), "PK\x03\x04 damaged");
    LevelPackStore store(m_folder.Path());
    ASSERT_TRUE(store.TryProcessLevelAssets());
    EXPECT_EQ(LevelName(store, 1), "");
    EXPECT_EQ(LevelName(store, 11), "L2_1");
    EXPECT_THAT(log.Messages(), Contains(HasSubstr("LevelPack1.zip cannot be read")));
}

// A later pack's level of an earlier pack's name would play the earlier level in its place.
TEST_F(LevelPackStoreTest, ANameRepeatedInALaterPackIsRefusedThere)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    WritePack(1, 10);
    // The copy carries the order of pack 1, its name included, so all ten of its levels clash with
    // levels already listed.
    std::filesystem::copy_file(m_folder / "LevelPack/LevelPack1.zip", m_folder / "LevelPack/LevelPack2.zip");
    WritePack(3, 10);
    LevelPackStore store(m_folder.Path());
    ASSERT_TRUE(store.TryProcessLevelAssets());
    EXPECT_THAT(log.Messages(), Contains("[CoreManager] Level name [L1_1] of LevelPack2.zip is already a level of "
                                         "pack 1; its place is left empty"));
    EXPECT_EQ(store.TotalLevelCount(), 30);
    EXPECT_EQ(LevelName(store, 1), "L1_1");
    // The refused levels leave their places empty, and pack 3 still starts at 21.
    EXPECT_EQ(LevelName(store, 11), "");
    EXPECT_EQ(LevelName(store, 20), "");
    EXPECT_EQ(LevelName(store, 21), "L3_1");
}

TEST_F(LevelPackStoreTest, NoPacksAnswersNoLevelsFound)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    LevelPackStore store(m_folder.Path());
    EXPECT_FALSE(store.TryProcessLevelAssets());
    bool called = false;
    // The callback runs even when there is no level, with empty text, so a caller waiting for it
    // is not left hanging.
    EXPECT_FALSE(store.GetLevelJsonByNumber(1, [&called](const std::string& text) { called = text.empty(); }));
    EXPECT_TRUE(called);
    EXPECT_THAT(log.Messages(), Contains("[CoreManager] No levels found"));
    EXPECT_THAT(log.Messages(), Contains("Could not parse meta.json from Levels.zip."));
    // Without any meta file the store makes up both values, which is why just their beginnings are
    // compared.
    EXPECT_THAT(store.CurrentLevelsMetaFile().ID, testing::StartsWith("revision_"));
    EXPECT_THAT(store.CurrentLevelsMetaFile().tag, testing::StartsWith("version_"));
}

TEST_F(LevelPackStoreTest, NumberPastTheListAnswersFalseWithEmptyText)
{
    WritePack(1, 10);
    LevelPackStore store(m_folder.Path());
    ASSERT_TRUE(store.TryProcessLevelAssets());
    // The starting value differs from the expected empty text, so the check fails if the callback
    // is not called.
    std::string text = "unchanged";
    EXPECT_FALSE(store.GetLevelJsonByNumber(11, [&text](const std::string& json) { text = json; }));
    EXPECT_EQ(text, "");
}

TEST_F(LevelPackStoreTest, MetaFileIsRead)
{
    WritePack(1, 10);
    ASSERT_TRUE(
        engine::File::WriteAllText(m_folder / "LevelPack/LevelPackMeta.json", R"({"ID": "pack_7", "tag": "spring"})"));
    LevelPackStore store(m_folder.Path());
    ASSERT_TRUE(store.TryProcessLevelAssets());
    EXPECT_EQ(store.CurrentLevelsMetaFile().ID, "pack_7");
    EXPECT_EQ(store.CurrentLevelsMetaFile().tag, "spring");
}

struct DecodeCase
{
    const char* name;
    std::string bytes;
    // No value means that the bytes hold no JSON object to read.
    std::optional<std::string> text;
};

class LevelEntryDecoding : public testing::TestWithParam<DecodeCase>
{};

TEST_P(LevelEntryDecoding, SkipsTheMarkAndLeadingText)
{
    EXPECT_EQ(LevelPackStore::ConvertFromUtf8(engine::AsBytes(GetParam().bytes)), GetParam().text);
}

// The text starts at the first opening brace, so the UTF-8 byte order mark and the words before
// the brace are dropped. An array has no brace and gives no value, as do an incomplete mark of two
// bytes and empty input.
INSTANTIATE_TEST_SUITE_P(Cases, LevelEntryDecoding,
                         testing::Values(DecodeCase{"Plain", "{\"a\":1}", "{\"a\":1}"},
                                         DecodeCase{"MarkAndJunk", "\xEF\xBB\xBFjunk {\"a\":1}", "{\"a\":1}"},
                                         DecodeCase{"NoBrace", "\xEF\xBB\xBF[1]", std::nullopt},
                                         DecodeCase{"OnlyMark", "\xEF\xBB", std::nullopt},
                                         DecodeCase{"Empty", "", std::nullopt}),
                         VurOzaCore::test::CaseName{});

TEST(LevelPackBuilder, RefusesAPackThatNamesAMissingLevel)
{
    engine::test::TempFolder source;
    engine::test::TempFolder output;
    std::filesystem::create_directories(source / "LevelPack1");
    ASSERT_TRUE(engine::File::WriteAllText(source / "LevelPack1/levels.json",
                                           R"({"originalLevelPack": "LevelPack1", "levels": ["A", "B"]})"));
    // Only A gets a file, while the order names A and B; the error must name the file that is
    // absent.
    ASSERT_TRUE(engine::File::WriteAllText(source / "LevelPack1/A.json", "{}"));
    ASSERT_TRUE(engine::File::WriteAllText(source / "LevelPackMeta.json", R"({"ID": "x", "tag": "y"})"));
    std::vector<std::string> errors;
    EXPECT_FALSE(glimmer::tools::LevelPackBuilder::Build(source.Path(), output.Path(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("B.json"));
    EXPECT_FALSE(engine::File::Exists(output / "LevelPack1.zip"));
}

// Equal input must give equal bytes. A build time stored in the archive or an unstable order of
// entries could break this.
TEST(LevelPackBuilder, BuildsTheSameBytesTwice)
{
    engine::test::TempFolder first;
    engine::test::TempFolder second;
    const std::filesystem::path source = std::filesystem::path(GLIMMER_SOURCE_DIR) / "data/levels";
    std::vector<std::string> errors;
    ASSERT_TRUE(glimmer::tools::LevelPackBuilder::Build(source, first.Path(), errors));
    ASSERT_TRUE(glimmer::tools::LevelPackBuilder::Build(source, second.Path(), errors));
    EXPECT_EQ(engine::File::ReadAllBytes(first / "LevelPack1.zip"),
              engine::File::ReadAllBytes(second / "LevelPack1.zip"));
}

} // namespace

namespace
{

// The legacy list holds 25 levels and so covers packs 1 and 2 and half of pack 3. The packs
// continue at level 26, the sixth of pack 3, and four packs bring the total to 40.
TEST_F(LevelPackStoreTest, ALegacyListIsContinuedByThePacksAfterIt)
{
    std::vector<std::string> legacy;
    for (int k = 1; k <= 25; ++k)
    {
        legacy.push_back(fmt::format("Old/Level{}", k));
    }
    ASSERT_TRUE(engine::File::WriteAllText(m_folder / "Levels.json",
                                           fmt::format(R"({{"levelList": ["{}"]}})", fmt::join(legacy, "\", \""))));
    std::string error;
    // The legacy archive holds the text of level 3 alone, which is enough to show that low numbers
    // are read from it and not from pack 1, whose third level is L1_3. Its meta.json supplies the
    // ID checked at the end.
    ASSERT_TRUE(glimmer::tools::LevelPackBuilder::WriteZip(
        m_folder / "Levels.zip",
        {{"meta.json", R"({"ID": "legacy", "tag": "old"})"}, {"Old/Level3.json", R"({"levelVersion": "Old3"})"}},
        error))
        << error;
    for (int n = 1; n <= 4; ++n)
    {
        WritePack(n, 10);
    }
    LevelPackStore store(m_folder.Path());
    ASSERT_TRUE(store.TryProcessLevelAssets());
    EXPECT_EQ(store.TotalLevelCount(), 40);
    EXPECT_EQ(store.GetLevelList().GetLevelByIndex(24), "Old/Level25");
    EXPECT_EQ(LevelName(store, 26), "L3_6");
    EXPECT_EQ(LevelName(store, 40), "L4_10");
    EXPECT_EQ(LevelName(store, 3), "Old3");
    EXPECT_EQ(store.CurrentLevelsMetaFile().ID, "legacy");
}

TEST_F(LevelPackStoreTest, TheCloudModeReadsTheServicesCopies)
{
    support::TempFolder device;
    support::ScriptedRemoteAssets assets(device.Path());
    WritePack(1, 10, true, "C");
    assets.StoreOnDevice("LevelPack1.zip",
                         engine::File::ReadAllText(m_folder / "LevelPack" / "LevelPack1.zip").value_or(""), "h");
    // With the user folder emptied, the levels can come from nowhere but the service's device
    // copy.
    std::filesystem::remove_all(m_folder / "LevelPack");
    LevelPackStore cloud(m_folder.Path(), [&assets] { return &assets; });
    ASSERT_TRUE(cloud.TryProcessLevelAssets(true));
    EXPECT_TRUE(cloud.UseVosselLevelAssets());
    EXPECT_EQ(LevelName(cloud, 4), "C1_4");
    // Forced built-in levels read the (empty) user folder whatever is asked.
    EXPECT_FALSE(cloud.TryProcessBuiltInLevels());
    // The same call succeeded before the built-in levels were forced, so the forced mode outlasts
    // the call that set it and overrides the argument.
    EXPECT_FALSE(cloud.TryProcessLevelAssets(true));
    EXPECT_FALSE(cloud.UseVosselLevelAssets());
}

} // namespace
