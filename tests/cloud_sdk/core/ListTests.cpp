/*
 * Drives the native-backed lists through enumeration, positional and range edits, capacity,
 * copying out and disposal. Errors come from two sides: some checks run in the proxy and name the
 * parameter, others are raised by native code and held pending until a proxy method collects them.
 * The enumerator notices changes by the element count alone, and a proxy deletes its native list
 * only if it owns it.
 */
#include <array>
#include <functional>
#include <limits>

#include "CloudTest.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk::test
{
namespace
{
class ListTest : public CloudTest
{
protected:
    // Three elements, which the limits in the tests build on: 2 is the last index and 3 the end
    // position.
    static StringList Xyz() { return StringList(std::vector<std::string>{"x", "y", "z"}); }
};

TEST_F(ListTest, EnumerationEndsAfterTheLastAndStopsOnACountChange)
{
    StringList list(std::vector<std::string>{"a", "b"});
    auto enumerator = list.GetEnumerator();
    EXPECT_THROW(enumerator.Current(), InvalidOperationException);
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), "a");
    list.setitem(1, "B"); // same count: not noticed
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), "B");
    EXPECT_FALSE(enumerator.MoveNext());
    // A finished enumerator stays finished and does not start over.
    EXPECT_FALSE(enumerator.MoveNext());
    EXPECT_THROW(enumerator.Current(), InvalidOperationException);

    auto second = list.GetEnumerator();
    ASSERT_TRUE(second.MoveNext());
    // The count goes from 2 to 3. MoveNext only answers false; the error itself comes from Current
    // and Reset.
    list.Add("c");
    EXPECT_FALSE(second.MoveNext());
    try
    {
        second.Current();
        ADD_FAILURE() << "no error";
    }
    catch (const InvalidOperationException& error)
    {
        EXPECT_EQ(error.Message(), "Collection modified.");
    }
    EXPECT_THROW(second.Reset(), InvalidOperationException);
}

TEST_F(ListTest, PositionalAndRangeOperations)
{
    StringList list = Xyz();
    list.Insert(0, "w");
    // Index 3 is "z", since the insert made the list w, x, y, z.
    list.RemoveAt(3);
    EXPECT_EQ(SwigTypeExtensions::ToList(list), (std::vector<std::string>{"w", "x", "y"}));
    // The full reverse gives y, x, w; reversing the first two then gives x, y, w.
    list.Reverse();
    list.Reverse(0, 2);
    EXPECT_EQ(SwigTypeExtensions::ToList(list), (std::vector<std::string>{"x", "y", "w"}));
    std::optional<StringList> range = list.GetRange(1, 2);
    ASSERT_TRUE(range.has_value());
    EXPECT_TRUE(range->OwnsNativeObject());
    // The range is y, w. Setting it at 0 turns the list into y, w, w, and inserting it at 3 gives
    // y, w, w, y, w.
    list.SetRange(0, *range);
    list.InsertRange(3, *range);
    // Adding the list to itself must stop at the five elements it had, giving 10. Removing seven
    // from index 3 leaves y, w, w.
    list.AddRange(list);
    EXPECT_EQ(list.Count(), 10);
    list.RemoveRange(3, 7);
    EXPECT_EQ(SwigTypeExtensions::ToList(list), (std::vector<std::string>{"y", "w", "w"}));
    EXPECT_TRUE(list.Contains("w"));
    EXPECT_EQ(list.IndexOf("w"), 1);
    EXPECT_EQ(list.LastIndexOf("w"), 2);
    EXPECT_TRUE(list.Remove("w"));
    EXPECT_EQ(list.IndexOf("absent"), -1);
    std::optional<StringList> repeated = StringList::Repeat("r", 3);
    ASSERT_TRUE(repeated.has_value());
    EXPECT_EQ(repeated->Count(), 3);
}

struct NativeErrorCase
{
    const char* name;
    // Receives the shared three-element list; the cases that build their own list ignore it.
    std::function<void(StringList&)> action;
};

TEST_F(ListTest, RefusedPositionsAndCountsArriveAsNativeErrors)
{
    // Each case steps just past a limit or far beyond it. For example, RemoveRange(2, 2) would
    // need indexes 2 and 3, and Insert(4) lies beyond the end position 3.
    const NativeErrorCase cases[] = {
        {"getitem(3)", [](StringList& l) { l.getitem(3); }},
        {"getitemcopy(-1)", [](StringList& l) { l.getitemcopy(-1); }},
        {"setitem(5)", [](StringList& l) { l.setitem(5, "v"); }},
        {"Insert(4)", [](StringList& l) { l.Insert(4, "v"); }},
        {"RemoveAt(3)", [](StringList& l) { l.RemoveAt(3); }},
        {"RemoveRange(2, 2)", [](StringList& l) { l.RemoveRange(2, 2); }},
        {"GetRange(-1, 1)", [](StringList& l) { l.GetRange(-1, 1); }},
        {"Reverse(1, 5)", [](StringList& l) { l.Reverse(1, 5); }},
        {"Repeat(-1)", [](StringList&) { StringList::Repeat("v", -1); }},
        {"capacity -1", [](StringList&) { StringList list(-1); }},
        {"huge capacity", [](StringList&) { StringList list(std::numeric_limits<std::int32_t>::max()); }},
    };
    StringList list = Xyz();
    for (const NativeErrorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The common base is expected, so this checks that a call is refused, not which kind of
        // error it gives.
        EXPECT_THROW(c.action(list), SystemException);
        // A refused call changes nothing, and the next case relies on that.
        EXPECT_EQ(list.Count(), 3);
    }
}

TEST_F(ListTest, CapacityAndCopyToChecks)
{
    StringList list = Xyz();
    // A capacity equal to the count is the smallest accepted; 2 is refused below because three
    // elements would not fit.
    list.SetCapacity(3);
    list.SetCapacity(8);
    EXPECT_GE(list.Capacity(), 8);
    for (std::int32_t bad : {2, -1})
    {
        try
        {
            list.SetCapacity(bad);
            ADD_FAILURE() << "no error for " << bad;
        }
        catch (const ArgumentOutOfRangeException& error)
        {
            EXPECT_EQ(error.ParamName(), "Capacity");
        }
    }

    std::array<std::string, 4> array{};
    // Both positions are at the very end, which is allowed because zero elements are copied: 3 + 0
    // and 4 + 0 stay within bounds.
    list.CopyTo(3, array, 4, 0);
    // Three elements from position 2 need five places and the array has four. Position 1 below
    // fits exactly.
    EXPECT_THROW(list.CopyTo(array, 2), ArgumentException);
    EXPECT_EQ(array[2], "") << "nothing copied after a failed check";
    try
    {
        list.CopyTo(-1, array, 0, 1);
        ADD_FAILURE() << "no error";
    }
    catch (const ArgumentOutOfRangeException& error)
    {
        EXPECT_EQ(error.ParamName(), "index");
    }
    list.CopyTo(array, 1);
    EXPECT_EQ(array, (std::array<std::string, 4>{"", "x", "y", "z"}));
}

TEST_F(ListTest, ByteListTakesNoChecksOnValues)
{
    ByteList bytes(std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_FALSE(bytes.Remove(9));
    EXPECT_EQ(bytes.Count(), 3);
    // Leaves an error pending before Add. Add and Contains do not collect it and still do their
    // work; getitem is the first to collect and throw it, though index 0 is valid.
    TestNative::ravovid_test_Raise(RAVOVID_RAISE_IO, "earlier", "");
    bytes.Add(4);
    EXPECT_TRUE(bytes.Contains(4)) << "the earlier error stays pending";
    EXPECT_THROW(bytes.getitem(0), IOException);
    EXPECT_EQ(SwigTypeExtensions::ToList(bytes), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(ListTest, OwnedListIsDeletedOnceAndBorrowedNever)
{
    StringList owned;
    {
        // Both proxies point at one native list, so the element added here is counted through the
        // owner, and disposing the borrower must not delete it.
        StringList borrowed(Proxy::getCPtr(&owned), false);
        borrowed.Add("through the borrowed proxy");
        borrowed.Dispose();
    }
    EXPECT_EQ(owned.Count(), 1);
    owned.Dispose();
    owned.Dispose();
    EXPECT_EQ(Calls("Zelk_delete_StringList"), 1);
    EXPECT_THROW(owned.IsReadOnly(), ObjectDisposedException);
}

} // namespace
} // namespace Zelk::test
