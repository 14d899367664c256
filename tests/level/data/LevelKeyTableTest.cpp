/*
 * Checks the expansion of short quoted keys to long ones against a slow but obvious reference that
 * replaces one pair at a time. The table tests establish that no short key is also a long key, and
 * that property lets a single pass and the pairwise loop agree in whatever order the pairs come.
 * Hand-written texts then fix the edge cases, and the built-in levels serve as the large sample.
 */
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "level/data/LevelKeyTable.h"

namespace
{

using VurOzaCore::LevelKeyTable;

/// The plain definition: each pair's quoted short key replaced everywhere, pair after pair.
std::string ExpandPairByPair(std::string text)
{
    for (const auto& [longKey, shortKey] : LevelKeyTable::ReplaceDictionary())
    {
        const std::string from = "\"" + std::string(shortKey) + "\"";
        const std::string to = "\"" + std::string(longKey) + "\"";
        // The search resumes behind the inserted long key, so a replacement is not scanned again
        // for the same pair.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

TEST(LevelKeyTable, ShortKeysAreUniqueAndNeverLongKeys)
{
    std::set<std::string_view> longKeys;
    std::set<std::string_view> shortKeys;
    for (const auto& [longKey, shortKey] : LevelKeyTable::ReplaceDictionary())
    {
        EXPECT_TRUE(longKeys.insert(longKey).second) << longKey;
        EXPECT_TRUE(shortKeys.insert(shortKey).second) << shortKey;
    }
    for (std::string_view shortKey : shortKeys)
    {
        // If a short key were also a long key, a later pair could rewrite the output of an earlier
        // one, and the pairwise result would depend on the table's order.
        EXPECT_EQ(longKeys.count(shortKey), 0u) << shortKey;
    }
    EXPECT_EQ(LevelKeyTable::ReplaceDictionary().size(), 74u);
    EXPECT_EQ(LevelKeyTable::ReplaceDictionary().front().first, "dataVersion");
    EXPECT_EQ(LevelKeyTable::ReplaceDictionary().back().second, "com");
}

struct ExpansionCase
{
    const char* name;
    std::string_view text;
    std::string_view expanded;
};

class LevelKeyExpansion : public testing::TestWithParam<ExpansionCase>
{};

TEST_P(LevelKeyExpansion, ExpandsQuotedShortKeysOnly)
{
    EXPECT_EQ(LevelKeyTable::DecompressJson(GetParam().text), GetParam().expanded);
}

// Matching works on text, not on JSON structure: a string value such as "s" becomes "scale", and
// the escaped quote in a\"s" counts as an opening quote. A key lacking either quote stays as it
// is.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelKeyExpansion,
    testing::Values(
        ExpansionCase{
            "Placement", R"({"lod":[{"pg":"g","id":7,"lr":2,"p":{"x":1,"y":2,"z":0},"s":{"x":1,"y":1},"r":90}]})",
            R"({"levelObjectDatas":[{"prefabGuid":"g","instanceId":7,"layer":2,"position":{"x":1,"y":2,"z":0},"scale":{"x":1,"y":1},"rotation":90}]})"},
        ExpansionCase{"StringValueLikeAKey", R"({"levelVersion":"s","tgid":"id"})",
                      R"({"levelVersion":"scale","targetGuid":"instanceId"})"},
        ExpansionCase{"LongKeysStay", R"({"dataVersion":1,"goals":[],"depth":-3})",
                      R"({"dataVersion":1,"goals":[],"depth":-3})"},
        ExpansionCase{"CaseMatters", R"({"DV":1,"Dv":2,"dv":3})", R"({"DV":1,"Dv":2,"dataVersion":3})"},
        ExpansionCase{"UnquotedOrPartial", R"(dv "dvx" "xdv" "dv)", R"(dv "dvx" "xdv" "dv)"},
        ExpansionCase{"EscapedQuoteBeforeKey", R"({"levelVersion":"a\"s"})", R"({"levelVersion":"a\"scale"})"},
        ExpansionCase{"AdjacentKeys", R"(["p","r","s"])", R"(["position","rotation","scale"])"},
        ExpansionCase{"Empty", "", ""}),
    VurOzaCore::test::CaseName{});

TEST(LevelKeyTable, OnePassEqualsPairByPairOnEveryBuiltInLevel)
{
    const auto sources = VurOzaCore::test::BuiltInLevelSources();
    // Without this the loop would pass on an empty list and compare nothing.
    ASSERT_FALSE(sources.empty());
    for (const auto& path : sources)
    {
        const std::string text = VurOzaCore::test::ReadText(path);
        EXPECT_EQ(LevelKeyTable::DecompressJson(text), ExpandPairByPair(text)) << path;
    }
}

TEST(LevelKeyTable, ExpandKeyAnswersEmptyForOtherText)
{
    EXPECT_EQ(LevelKeyTable::ExpandKey("tgid"), "targetGuid");
    EXPECT_EQ(LevelKeyTable::ExpandKey("a1"), "anchorOne");
    EXPECT_EQ(LevelKeyTable::ExpandKey("x"), "");
    // A long key is not a short one, so it gets the same empty answer as unknown text.
    EXPECT_EQ(LevelKeyTable::ExpandKey("instanceId"), "");
    EXPECT_EQ(LevelKeyTable::ExpandKey(""), "");
}

} // namespace
