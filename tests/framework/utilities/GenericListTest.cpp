/*
 * Exercises a list wrapper that searches through filter objects and sorts through comparer
 * objects. The small filter and comparer classes at the top feed the tests below, and one filter
 * counts its calls so that the search direction can be seen. The remaining tests cover copying
 * against sharing of the storage, a list used as its own argument, and index limits.
 */
#include <vector>

#include <gtest/gtest.h>

#include "framework/utilities/GenericList.h"

namespace
{

using TamselWorld::GenericList;

class Equals : public TamselWorld::IFilter<int>
{
public:
    explicit Equals(int wanted) : m_wanted(wanted) {}
    bool Filter(const int& value) const override
    {
        // Filter is const, so the counter is mutable. Reading it after a search works only because
        // the list uses the caller's filter object and not a copy.
        ++m_visits;
        return value == m_wanted;
    }
    mutable int m_visits = 0;

private:
    int m_wanted;
};

class IsEven : public TamselWorld::IFilter<int>
{
public:
    bool Filter(const int& value) const override { return value % 2 == 0; }
};

class Descending : public TamselWorld::ICompare<int>
{
public:
    // Positive when b is larger, which puts larger values first. The subtraction fits here because
    // the test values are small.
    int32_t Compare(const int& a, const int& b) const override { return b - a; }
};

// Claims every pair is out of order: an unsound comparer must not break the list.
class Inconsistent : public TamselWorld::ICompare<int>
{
public:
    int32_t Compare(const int&, const int&) const override { return -1; }
};

TEST(GenericList, FindOfNothingIsDefaultAndOnlyIndexTellsItApart)
{
    GenericList<int> list(std::vector<int>{3, 0, 5});
    // No match yields int's default, 0, the same answer as really finding the 0 in the next line.
    // FindIndex separates the two cases with -1 and 1.
    EXPECT_EQ(list.Find(Equals(7)), 0);
    EXPECT_EQ(list.Find(Equals(0)), 0);
    EXPECT_EQ(list.FindIndex(Equals(7)), -1);
    EXPECT_EQ(list.FindIndex(Equals(0)), 1);
}

TEST(GenericList, SearchesGoInTheirDirection)
{
    GenericList<int> list(std::vector<int>{2, 1, 4, 3});
    Equals four(4);
    EXPECT_EQ(list.FindLastIndex(four), 2);
    // From the end of {2, 1, 4, 3} the filter sees 3 and then 4, which makes two visits.
    EXPECT_EQ(four.m_visits, 2) << "searching down stops at the first hit from the end";
    EXPECT_EQ(list.Find(IsEven()), 2);
    EXPECT_EQ(list.FindLast(IsEven()), 4);
    EXPECT_EQ(list.FindAll(IsEven()).List(), (std::vector<int>{2, 4}));
    EXPECT_EQ(list.FindAll(Equals(9)).Count(), 0);
}

struct RemoveListCase
{
    std::vector<int> items;
    std::vector<int> toRemove;
    std::vector<int> expected;
};

class GenericListRemoveList : public testing::TestWithParam<RemoveListCase>
{};

TEST_P(GenericListRemoveList, OneRemovalPerElementOfTheOther)
{
    GenericList<int> list(GetParam().items);
    list.Remove(GenericList<int>(GetParam().toRemove));
    EXPECT_EQ(list.List(), GetParam().expected);
}

// Each element of the second list removes at most one equal element. Two 1s clear both 1s of {1,
// 2, 1, 3}; in {1, 2, 3} the second 1 finds nothing left and is ignored, as is the 9.
INSTANTIATE_TEST_SUITE_P(Cases, GenericListRemoveList,
                         testing::Values(RemoveListCase{{1, 2, 1, 3}, {1, 1}, {2, 3}},
                                         RemoveListCase{{1, 2, 3}, {1, 1}, {2, 3}},
                                         RemoveListCase{{1, 2, 3}, {9}, {1, 2, 3}}));

TEST(GenericList, RemovingOrAppendingItselfIsSafe)
{
    GenericList<int> list(std::vector<int>{1, 2});
    // Source and target are the same storage, so reading it while it grows could run on without
    // end or use stale iterators. The result must be exactly one doubling.
    list.AddRange(list);
    EXPECT_EQ(list.List(), (std::vector<int>{1, 2, 1, 2}));
    list.Remove(list);
    EXPECT_EQ(list.Count(), 0);
}

TEST(GenericList, ListIsSharedButSourcesAreCopied)
{
    std::vector<int> source{1, 2};
    GenericList<int> list(source);
    source[0] = 9;
    EXPECT_EQ(list[0], 1);

    // List hands out the wrapper's own vector by reference, so a change made through it shows in
    // Count and Contains.
    list.List().push_back(3);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.Contains(3));
}

TEST(GenericList, BadIndicesThrowInsteadOfCorrupting)
{
    GenericList<int> list(std::vector<int>{1});
    EXPECT_THROW(list[list.Count()], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    EXPECT_THROW(list.RemoveAt(list.Count()), std::out_of_range);
    // Count itself is a valid place to insert, meaning append, but not a valid element to read or
    // remove. Only Count + 1 is refused here.
    EXPECT_THROW(list.Insert(list.Count() + 1, 0), std::out_of_range);
    list.Insert(list.Count(), 5);
    EXPECT_EQ(list.List(), (std::vector<int>{1, 5}));
}

TEST(GenericList, SortsByComparerAndSurvivesAnInconsistentOne)
{
    GenericList<int> list(std::vector<int>{3, 1, 2, 5, 4});
    list.Sort(Descending());
    EXPECT_EQ(list.List(), (std::vector<int>{5, 4, 3, 2, 1}));

    std::vector<int> many(100);
    for (int i = 0; i < 100; ++i)
    {
        many[static_cast<size_t>(i)] = i % 7;
    }
    GenericList<int> large(many);
    // Passing such a comparer straight to std::sort is undefined behaviour and may read outside
    // the array. Only the size is checked, since no order is right for it.
    large.Sort(Inconsistent());
    EXPECT_EQ(large.Count(), 100);
}

} // namespace
