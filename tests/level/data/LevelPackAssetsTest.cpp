/*
 * Covers the rules for packs and their order, the legacy level files and the builder that turns
 * source folders into pack archives. The validation tests work on packs made in memory, while the
 * others write small files into temporary folders and run the store or the builder over them. Ten
 * levels to a pack is the rule that ties them together, since a level's number tells which pack
 * holds it. The last test applies it to the game's own data.
 */
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelPackStoreFixture.h"
#include "LevelTestSupport.h"
#include "engine/io/File.h"
#include "level/data/LevelPack.h"
#include "level/data/LevelPackOrder.h"

namespace
{

using namespace VurOzaCore;
using testing::HasSubstr;
using VurOzaCore::test::LevelPackStoreTest;

/// A pack of levels named by the letters of `names`; a '-' is a level not set.
LevelPack Pack(std::string name, std::string_view names, int offset = 0)
{
    LevelPack pack;
    pack.name = std::move(name);
    pack.levelIndexOffset = offset;
    for (char c : names)
    {
        // The letter becomes the level's name and its text is an empty JSON object, so equal
        // letters give duplicate names.
        pack.levels.push_back(c == '-' ? std::nullopt : std::optional<LevelText>(LevelText{std::string(1, c), "{}"}));
    }
    return pack;
}

struct PackCase
{
    std::string name;
    std::string levels;
    int offset;
    std::string message;
};

class LevelPackValidation : public testing::TestWithParam<PackCase>
{};

TEST_P(LevelPackValidation, NumbersTheLevelsFromTheOffset)
{
    LevelPack pack = Pack("P", GetParam().levels, GetParam().offset);
    const Vantu::ValidationResult result = pack.Validate();
    EXPECT_EQ(result.message, GetParam().message);
    // The message is both returned and kept in the pack, and the two must agree.
    EXPECT_EQ(pack.validateMessage, GetParam().message);
    EXPECT_EQ(result.isValid, GetParam().message.empty());
}

// A reported number is the offset plus the position counted from 1. In "A-C" with offset 10 the
// gap is second, hence level 12; in "ABCB" with offset 20 the two B stand at 22 and 24. Several
// findings are joined by line breaks, and a pack without levels is valid.
INSTANTIATE_TEST_SUITE_P(Cases, LevelPackValidation,
                         testing::Values(PackCase{"Valid", "ABC", 0, ""}, PackCase{"Empty", "", 0, ""},
                                         PackCase{"NotSet", "A-C", 10, "Level 12 is not set"},
                                         PackCase{"Duplicate", "ABCB", 20, "Duplicate level name 'B' at 22 and 24"},
                                         PackCase{"Both", "-AA", 0,
                                                  "Level 1 is not set\nDuplicate level name 'A' at 2 and 3"}),
                         VurOzaCore::test::CaseName{});

TEST(LevelPack, OrdersItsLevelNamesUnderItsOwnName)
{
    const LevelOrder order = Pack("LevelPack3", "AB").ToLevelOrder();
    EXPECT_EQ(order.originalLevelPack, "LevelPack3");
    EXPECT_EQ(order.levels, (std::vector<std::string>{"A", "B"}));
}

TEST(LevelPackOrder, NamesEmptyDuplicateAndInvalidPacks)
{
    LevelPack good = Pack("Good", "AB");
    LevelPack bad = Pack("Bad", "C-", 2);
    LevelPackOrder order;
    // The order holds pointers, so both packs must outlive it. The null entry is reported by its
    // index from 0, while the gap in Bad is reported by level number: offset 2 plus position 2
    // gives 4. Good is a duplicate because the same pack is listed twice.
    order.levelPacks = {&good, nullptr, &bad, &good};
    const Vantu::ValidationResult result = order.Validate();
    EXPECT_FALSE(result.isValid);
    EXPECT_EQ(result.message,
              "Found empty LevelPack at index: 1\nBad: Level 4 is not set\nFound duplicate LevelPack: Good");
    // Reusing the same order shows that a new validation replaces the old message instead of
    // adding to it.
    order.levelPacks = {&good};
    EXPECT_TRUE(order.Validate().isValid);
    EXPECT_EQ(order.validateMessage, "");
}

// Adding to grade 2 first creates groups 0 to 2 at once, so the later grade 0 finds its group and
// grade 1 stays empty. The negative grade adds nothing, which the size of 3 and the exact lists
// confirm.
TEST(LevelDifficultyGroups, GrowsToTheGradeAndAppends)
{
    LevelDifficultyGroups groups;
    groups.AddLevelToGroup(2, "P/A");
    groups.AddLevelToGroup(0, "P/B");
    groups.AddLevelToGroup(2, "P/C");
    groups.AddLevelToGroup(-1, "P/D");
    ASSERT_EQ(groups.levelDifficultyGroups.size(), 3u);
    EXPECT_EQ(groups.levelDifficultyGroups[0].Levels(), (std::vector<std::string>{"P/B"}));
    EXPECT_TRUE(groups.levelDifficultyGroups[1].Levels().empty());
    EXPECT_EQ(groups.levelDifficultyGroups[2].Levels(), (std::vector<std::string>{"P/A", "P/C"}));
}

struct GroupsCase
{
    std::string name;
    // No value means that the file is not written at all, unlike a file with bad content.
    std::optional<std::string> file;
    // No value means that the store must hold no groups, which differs from holding an empty list.
    std::optional<std::size_t> groups;
};

// The parameter comes in through the interface class because the store fixture already derives
// from testing::Test, and TestWithParam would bring in that base a second time.
class LegacyGroups : public LevelPackStoreTest, public testing::WithParamInterface<GroupsCase>
{};

TEST_P(LegacyGroups, AreKeptAsReadOrLeftEmpty)
{
    if (GetParam().file)
    {
        ASSERT_TRUE(engine::File::WriteAllText(m_folder / "LevelGroups.json", *GetParam().file));
    }
    // A valid pack is present in each case, so processing can succeed whatever state the groups
    // file is in.
    WritePack(1, 10);
    LevelPackStore store(m_folder.Path());
    EXPECT_TRUE(store.TryProcessLevelAssets());
    const auto& groups = store.GetLevelDifficultyGroups();
    ASSERT_EQ(groups.has_value(), GetParam().groups.has_value());
    if (groups)
    {
        EXPECT_EQ(groups->levelDifficultyGroups.size(), *GetParam().groups);
    }
    EXPECT_EQ(store.TotalLevelCount(), 10) << "the groups never change the level list";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyGroups,
    testing::Values(GroupsCase{"Read", R"({"levelDifficultyGroups": [{"levelList": ["a"]}, {"levelList": []}]})", 2},
                    GroupsCase{"Missing", std::nullopt, std::nullopt}, GroupsCase{"NotJson", "{nope", std::nullopt},
                    GroupsCase{"WrongShape", R"({"levelDifficultyGroups": 3})", std::nullopt}),
    VurOzaCore::test::CaseName{});

TEST_F(LevelPackStoreTest, RemoveLegacyLevelFilesDeletesOnlyTheLegacyFiles)
{
    for (std::string_view name : LevelPackStore::LevelFileNames)
    {
        ASSERT_TRUE(engine::File::WriteAllText(m_folder.Path() / name, "{}"));
    }
    WritePack(1, 10);
    LevelPackStore store(m_folder.Path());
    EXPECT_TRUE(store.RemoveLegacyLevelFiles());
    for (std::string_view name : LevelPackStore::LevelFileNames)
    {
        EXPECT_FALSE(engine::File::Exists(m_folder.Path() / name)) << name;
    }
    EXPECT_TRUE(engine::File::Exists(m_folder / "LevelPack" / "LevelPack1.zip"));
    EXPECT_TRUE(store.RemoveLegacyLevelFiles()) << "nothing left to delete is no failure";
}

/// A source folder of packs with the given level counts.
void WriteSources(const std::filesystem::path& source, const std::vector<int>& counts)
{
    for (std::size_t n = 0; n < counts.size(); ++n)
    {
        const std::filesystem::path folder = source / fmt::format("LevelPack{}", n + 1);
        std::filesystem::create_directories(folder);
        std::vector<std::string> names;
        for (int k = 0; k < counts[n]; ++k)
        {
            // The names carry their own quotes, so joining them with commas gives the elements of
            // a JSON array directly.
            names.push_back(fmt::format("\"L{}_{}\"", n + 1, k));
            ASSERT_TRUE(engine::File::WriteAllText(folder / fmt::format("L{}_{}.json", n + 1, k), "{}"));
        }
        ASSERT_TRUE(engine::File::WriteAllText(
            folder / "levels.json",
            fmt::format(R"({{"originalLevelPack": "LevelPack{}", "levels": [{}]}})", n + 1, fmt::join(names, ", "))));
    }
    ASSERT_TRUE(engine::File::WriteAllText(source / "LevelPackMeta.json", R"({"ID": "x", "tag": "y"})"));
}

struct BuildCase
{
    std::string name;
    std::vector<int> counts;
    // Part of the expected error; empty when the build must succeed.
    std::string error;
};

class LevelPackBuilderPacks : public testing::TestWithParam<BuildCase>
{};

TEST_P(LevelPackBuilderPacks, HoldTenLevelsEachButTheLast)
{
    engine::test::TempFolder source;
    engine::test::TempFolder output;
    WriteSources(source.Path(), GetParam().counts);
    std::vector<std::string> errors;
    const bool built = glimmer::tools::LevelPackBuilder::Build(source.Path(), output.Path(), errors);
    EXPECT_EQ(built, GetParam().error.empty());
    if (!GetParam().error.empty())
    {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(GetParam().error));
        // In the {10, 8, 10} case the first pack is fine by itself, yet its archive must be absent
        // too: one bad pack stops the output of the good ones.
        EXPECT_FALSE(engine::File::Exists(output / "LevelPack1.zip")) << "no pack is written";
    }
}

// A short pack is accepted at the end, as in {10, 3}, but not in the middle, where the packs
// behind it would no longer start on a multiple of ten.
INSTANTIATE_TEST_SUITE_P(Cases, LevelPackBuilderPacks,
                         testing::Values(BuildCase{"TenAndTen", {10, 10}, ""}, BuildCase{"TenAndThree", {10, 3}, ""},
                                         BuildCase{"ThirteenFirst", {13, 10}, "LevelPack1 holds 13 levels"},
                                         BuildCase{"ShortMiddle", {10, 8, 10}, "LevelPack2 holds 8 levels"}),
                         VurOzaCore::test::CaseName{});

TEST(LevelPackBuilder, RefusesAPackThatListsALevelTwice)
{
    engine::test::TempFolder source;
    engine::test::TempFolder output;
    WriteSources(source.Path(), {2});
    // Replaces the generated order. Both named level files exist, so the repeated name is the one
    // thing left to complain about.
    ASSERT_TRUE(
        engine::File::WriteAllText(source / "LevelPack1/levels.json",
                                   R"({"originalLevelPack": "LevelPack1", "levels": ["L1_0", "L1_1", "L1_0"]})"));
    std::vector<std::string> errors;
    EXPECT_FALSE(glimmer::tools::LevelPackBuilder::Build(source.Path(), output.Path(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "LevelPack1: Duplicate level name 'L1_0' at 1 and 3");
}

TEST(BuiltInLevelPacks, HoldTenLevelsEach)
{
    LevelPackStore store(GLIMMER_DATA_DIR);
    ASSERT_TRUE(store.TryProcessLevelAssets());
    ASSERT_EQ(store.TotalLevelCount() % LevelPackStore::LEVEL_COUNT_IN_PACK, 0);
    for (int n = 1; n <= store.TotalLevelCount(); ++n)
    {
        // Level numbers run on across packs and are padded to three digits, while the list index
        // starts at 0. For n = 11 the pack is 10 / 10 + 1 = 2, so index 10 must be
        // "LevelPack2/Level011"; n = 10 still gives pack 1.
        EXPECT_EQ(store.GetLevelList().GetLevelByIndex(n - 1),
                  fmt::format("LevelPack{}/Level{:03}", (n - 1) / LevelPackStore::LEVEL_COUNT_IN_PACK + 1, n));
    }
}

} // namespace
