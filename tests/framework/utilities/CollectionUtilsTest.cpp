/*
 * Pins down the results and failure behaviour of small helpers for vectors and maps. The helpers
 * are called as static functions on local containers, so the tests share no state and can run in
 * any order. Two text forms of a map are covered: ToJson gives real JSON, while DictionaryToJson
 * gives a compact form without quotes.
 */
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/utilities/ArrayExt.h"
#include "framework/utilities/DictionaryExt.h"
#include "framework/utilities/DictionaryHelper.h"
#include "framework/utilities/EnumExt.h"
#include "framework/utilities/ListExt.h"

namespace
{

// The last element pushed is the top. Peek leaves it in place, as the Pop that follows still
// returns the same "b".
TEST(ListExt, StackOperationsAndTheirEmptyErrors)
{
    std::vector<std::string> stack;
    ListExt::Push(stack, "a");
    ListExt::Push(stack, "b");
    EXPECT_EQ(ListExt::Peek(stack), "b");
    EXPECT_EQ(ListExt::Pop(stack), "b");
    EXPECT_EQ(ListExt::Pop(stack), "a");

    try
    {
        ListExt::Pop(stack);
        // Reached only if nothing was thrown. The exception is caught by hand because its message
        // is compared too.
        FAIL();
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "You are trying to Pop from empty stack!");
    }
    try
    {
        ListExt::Peek(stack);
        FAIL();
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "You are trying to Peek from empty stack!");
    }
}

TEST(EnumExt, VisitsInOrderAndFindsTheFirst)
{
    const std::vector<int> values{4, 7, 7};
    std::vector<std::pair<int, int>> seen;
    EnumExt::ForEachIndex(values, [&](int index, int value) { seen.emplace_back(index, value); });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 4}, {1, 7}, {2, 7}}));
    EXPECT_EQ(EnumExt::FindIndex(values, [](int v) { return v == 7; }), 1);
    // The predicate accepts every value, so -1 can only come from the list being empty.
    EXPECT_EQ(EnumExt::FindIndex(std::vector<int>{}, [](int) { return true; }), -1);
}

// For three elements the valid indexes are 0 to 2. The length itself and -1 both throw, and the
// source stays as it was because the result is a separate vector.
TEST(ArrayExt, RemoveAtMakesANewShorterArray)
{
    const std::vector<int> source{1, 2, 3};
    EXPECT_EQ(ArrayExt::RemoveAt(source, 1), (std::vector<int>{1, 3}));
    EXPECT_EQ(ArrayExt::RemoveAt(source, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(source, (std::vector<int>{1, 2, 3}));
    EXPECT_THROW(ArrayExt::RemoveAt(source, 3), std::out_of_range);
    EXPECT_THROW(ArrayExt::RemoveAt(source, -1), std::out_of_range);
}

TEST(DictionaryExt, AddOrSetAndJsonText)
{
    std::map<std::string, std::string> map;
    DictionaryExt::AddOrSet(map, "k", "1");
    DictionaryExt::AddOrSet(map, "k", "2");
    DictionaryExt::AddOrSet(map, "q\"", "x\ny");
    EXPECT_EQ(map.at("k"), "2");
    // Parsing the text back checks the content without depending on key order or spacing. The
    // quote in the key and the line break in the value must be escaped for the parse to succeed.
    EXPECT_EQ(nlohmann::json::parse(DictionaryExt::ToJson(map)), (nlohmann::json{{"k", "2"}, {"q\"", "x\ny"}}));
    EXPECT_EQ(DictionaryExt::ToJson(std::map<std::string, std::string>{}), "{}");
}

// Merging changes the first map in place: the shared key "b" goes from 2 to 5, "c" is added and
// "a" stays. An empty second map changes nothing.
TEST(DictionaryHelper, MergeLetsTheirsWin)
{
    std::map<std::string, int> mine{{"a", 1}, {"b", 2}};
    Vantu::DictionaryHelper::MergeDictionary(mine, std::map<std::string, int>{});
    EXPECT_EQ(mine, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    Vantu::DictionaryHelper::MergeDictionary(mine, std::map<std::string, int>{{"b", 5}, {"c", 6}});
    EXPECT_EQ(mine, (std::map<std::string, int>{{"a", 1}, {"b", 5}, {"c", 6}}));
}

// Keys and strings are written bare, so the output is not valid JSON. An empty optional and a null
// pointer both become null, a set pointer is written as its value, and bools start with a capital
// letter.
TEST(DictionaryHelper, CompactTextIsUnquoted)
{
    using Vantu::DictionaryHelper;
    EXPECT_EQ(DictionaryHelper::DictionaryToJson(std::map<std::string, std::optional<int>>{{"a", 1}, {"b", {}}}),
              "{a:1,b:null}");
    EXPECT_EQ(DictionaryHelper::DictionaryToJson(std::map<std::string, std::string>{}), "{}");
    EXPECT_EQ(DictionaryHelper::DictionaryToJson(std::map<std::string, std::shared_ptr<std::string>>{
                  {"s", std::make_shared<std::string>("x y")}, {"t", nullptr}}),
              "{s:x y,t:null}");
    EXPECT_EQ(DictionaryHelper::DictionaryToJson(std::map<int, bool>{{1, true}, {2, false}}), "{1:True,2:False}");
}

} // namespace
