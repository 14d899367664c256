/*
 * Checks how a text such as "2,5-6,1" becomes a list of level numbers. Parse returns an empty
 * error and fills the vector, or returns a message and leaves the vector alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelList.h"

namespace
{

struct ListCase
{
    std::string text;
    /// Empty when the text is refused.
    std::vector<int> levels;
};

class LevelListParse : public ::testing::TestWithParam<ListCase>
{};

TEST_P(LevelListParse, ReadsNumbersAndRangesInOrderAndRefusesTheRestUntouched)
{
    // The 99 shows two things: a refused text leaves it in place, and an accepted one replaces it
    // instead of adding to it.
    std::vector<int> levels{99};
    const std::string error = glimmer::LevelList::Parse(GetParam().text, levels);
    if (GetParam().levels.empty())
    {
        EXPECT_NE(error, "");
        EXPECT_EQ(levels, std::vector<int>{99});
        return;
    }
    EXPECT_EQ(error, "");
    EXPECT_EQ(levels, GetParam().levels);
}

// Order and repeats are kept, as in "2,5-6,1,2". The limit holds for the whole list: 5000 and 5001
// levels make 10001, one too many, just like "1-10001".
INSTANTIATE_TEST_SUITE_P(Texts, LevelListParse,
                         ::testing::Values(ListCase{"3", {3}}, ListCase{"1-4", {1, 2, 3, 4}}, ListCase{"7-7", {7}},
                                           ListCase{"2,5-6,1,2", {2, 5, 6, 1, 2}}, ListCase{"", {}}, ListCase{"0", {}},
                                           ListCase{"-3", {}}, ListCase{"4-2", {}}, ListCase{"1,", {}},
                                           ListCase{",1", {}}, ListCase{"1--2", {}}, ListCase{"1-2-3", {}},
                                           ListCase{"a", {}}, ListCase{" 1", {}}, ListCase{"+1", {}},
                                           ListCase{"1-99999999999", {}}, ListCase{"1-10001", {}},
                                           ListCase{"1-5000,1-5001", {}}));

// Exactly 10000 levels are still accepted, one fewer than the refused range above.
TEST(LevelList, TakesUpToItsLimit)
{
    std::vector<int> levels;
    EXPECT_EQ(glimmer::LevelList::Parse("1-10000", levels), "");
    EXPECT_EQ(levels.size(), static_cast<std::size_t>(glimmer::LevelList::MAX_LEVELS));
}

} // namespace
