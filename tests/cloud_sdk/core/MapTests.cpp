/*
 * Drives the native-backed maps through enumeration, lookup, removal and copying out, with text,
 * enum, number and record types. The enumerator moves between not started, on an entry, finished
 * and modified, and reports the last three failures by message only, as they share one exception
 * type. Lookups differ in how they treat a missing key: some raise, others answer false and reset
 * the output.
 */
#include <array>

#include "CloudTest.h"
#include "cloud_sdk/core/Containers.h"

namespace Zelk::test
{
namespace
{
class MapTest : public CloudTest
{
protected:
    static StringDict Abc()
    {
        StringDict dict;
        dict.Add("a", "1");
        dict.Add("b", "2");
        dict.Add("c", "3");
        return dict;
    }
    // Compares the message because the enumerator's states raise the same type. An exception of
    // another type is not caught and fails the test.
    template <class Action>
    static void ExpectInvalidOperation(Action&& action, const std::string& message)
    {
        try
        {
            action();
            ADD_FAILURE() << "no error, expected " << message;
        }
        catch (const InvalidOperationException& error)
        {
            EXPECT_EQ(error.Message(), message);
        }
    }
};

TEST_F(MapTest, EmptyMapMakesNoIteratorAndFinishesAtOnce)
{
    StringDict dict;
    EXPECT_EQ(dict.Count(), 0);
    EXPECT_TRUE(dict.empty());
    EXPECT_TRUE(dict.Keys().empty());
    EXPECT_TRUE(dict.Values().empty());
    // Read before GetEnumerator, so it shows that Keys and Values look at the count first and
    // create no native iterator for an empty map.
    EXPECT_EQ(Calls("Zelk_StringDict_create_iterator_begin"), 0);
    auto enumerator = dict.GetEnumerator();
    ExpectInvalidOperation([&] { enumerator.Current(); }, "Enumeration not started.");
    EXPECT_FALSE(enumerator.MoveNext());
    ExpectInvalidOperation([&] { enumerator.Current(); }, "Enumeration finished.");
}

TEST_F(MapTest, EnumerationWalksKeysInOrderAndEndsAfterTheLast)
{
    StringDict dict = Abc();
    auto enumerator = dict.GetEnumerator();
    std::vector<std::pair<std::string, std::string>> seen;
    while (enumerator.MoveNext())
    {
        seen.push_back(enumerator.Current());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    ExpectInvalidOperation([&] { enumerator.Current(); }, "Enumeration finished.");
    EXPECT_FALSE(enumerator.MoveNext());
    // Reset works after the end as well and goes back to before the first entry, not onto it.
    enumerator.Reset();
    ExpectInvalidOperation([&] { enumerator.Current(); }, "Enumeration not started.");
    EXPECT_EQ(dict.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(dict.Values(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(MapTest, ChangesDuringEnumeration)
{
    StringDict dict = Abc();
    auto enumerator = dict.GetEnumerator();
    ASSERT_TRUE(enumerator.MoveNext());
    // Replacing a value keeps the count at 3, so the enumeration goes on and the next step reads
    // the new text.
    dict.setitem("b", "changed");
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current().second, "changed") << "values are read at their step";
    // The count becomes 4, which the next MoveNext takes as a change and answers with false.
    dict.Add("d", "4");
    EXPECT_FALSE(enumerator.MoveNext());
    ExpectInvalidOperation([&] { enumerator.Current(); }, "Collection modified.");
    // Reset raises but still rewinds, which is why the next Current says "not started" instead of
    // "modified".
    ExpectInvalidOperation([&] { enumerator.Reset(); }, "Collection modified.");
    ExpectInvalidOperation([&] { enumerator.Current(); }, "Enumeration not started.");
}

TEST_F(MapTest, ItemOperationsAndTheirNativeErrors)
{
    StringDict dict = Abc();
    // Setting a missing key inserts it, while Add on an existing key is refused.
    dict.setitem("e", "5");
    EXPECT_EQ(dict.getitem("e"), "5");
    EXPECT_THROW(dict.Add("a", "again"), ArgumentException);
    EXPECT_THROW(dict.getitem("missing"), IndexOutOfRangeException);
    std::string value = "untouched";
    EXPECT_FALSE(dict.TryGetValue("missing", value));
    // A miss overwrites the output with an empty text; the caller's earlier value is lost.
    EXPECT_EQ(value, "");
    EXPECT_TRUE(dict.TryGetValue("a", value));
    EXPECT_EQ(value, "1");
    // Removal by pair needs the value to match too, so "a" survives this call.
    EXPECT_FALSE(dict.Remove(std::pair<std::string, std::string>("a", "other")));
    EXPECT_TRUE(dict.ContainsKey("a"));
    EXPECT_TRUE(dict.Remove(std::pair<std::string, std::string>("a", "1")));
    EXPECT_FALSE(dict.Remove("a"));
    // Contains reads the value of the key first, so a missing key raises here instead of answering
    // false. ContainsKey is the one to ask when the key may be absent.
    EXPECT_THROW(dict.Contains({"a", "1"}), IndexOutOfRangeException);
    dict.Clear();
    EXPECT_EQ(dict.Count(), 0);
}

TEST_F(MapTest, CopyToChecksInOrder)
{
    StringDict dict = Abc();
    std::array<StringDict::PairSlot, 5> array{};
    // From position 3 only two of the five slots remain for three entries. Position 2 below fits
    // exactly and leaves slot 1 untouched.
    EXPECT_THROW(dict.CopyTo(array, 3), ArgumentException);
    try
    {
        dict.CopyTo(array, -1);
        ADD_FAILURE() << "no error";
    }
    catch (const ArgumentOutOfRangeException& error)
    {
        EXPECT_EQ(error.ParamName(), "arrayIndex");
    }
    dict.CopyTo(array, 2);
    EXPECT_EQ(array[1].first, "");
    EXPECT_EQ(array[2], (StringDict::Pair{"a", "1"}));
    EXPECT_EQ(array[4], (StringDict::Pair{"c", "3"}));
}

TEST_F(MapTest, EnumKeysSkipTheirKeyCheckAndCountMapsReadZeroWhenMissing)
{
    NetworkProviderDict networks;
    networks.Add(NetworkProvider::ProviderGoogle, "g-1");
    networks.Add(NetworkProvider::ProviderFacebook, "f-1");
    // Google was added first, so the keys follow the map's own order and not that of insertion.
    EXPECT_EQ(networks.Keys(),
              (std::vector<NetworkProvider>{NetworkProvider::ProviderFacebook, NetworkProvider::ProviderGoogle}));
    // A pending error left before ContainsKey stays pending: number keys take no check there.
    TestNative::ravovid_test_Raise(RAVOVID_RAISE_IO, "earlier", "");
    EXPECT_TRUE(networks.ContainsKey(NetworkProvider::ProviderGoogle));
    // The key exists, but getitem collects the earlier error and throws it, which also leaves
    // nothing pending for the steps below.
    EXPECT_THROW(networks.getitem(NetworkProvider::ProviderGoogle), IOException);

    ItemsDict items;
    items.Add("coins", 30u);
    // Starts at 99 to show that a miss writes 0 and does not leave the output alone.
    std::uint32_t count = 99;
    EXPECT_FALSE(items.TryGetValue("gems", count));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(items.Contains({"coins", 30u}));
}

TEST_F(MapTest, RecordValuesAreNewBorrowedProxiesOnEveryRead)
{
    VariantDict dict;
    dict.Add("name", Variant("Ada"));
    // Each read wraps the record inside the map in a new proxy that does not own it, so it is
    // usable only while the map keeps that record.
    Variant first = dict.getitem("name");
    Variant second = dict.getitem("name");
    EXPECT_FALSE(first.OwnsNativeObject());
    EXPECT_NE(&first, &second);
    EXPECT_EQ(Proxy::getCPtr(&first), Proxy::getCPtr(&second));
    EXPECT_EQ(second.StringValue(), "Ada");
    // Moving the proxy keeps its native pointer, and that pointer is what Contains compares. An
    // equal text in a separate record does not match.
    EXPECT_TRUE(dict.Contains({"name", std::move(first)}));
    EXPECT_FALSE(dict.Contains({"name", Variant("Ada")})) << "another native record";
    // A miss leaves the optional empty, since there is no record to wrap.
    std::optional<Variant> value;
    EXPECT_FALSE(dict.TryGetValue("missing", value));
    EXPECT_FALSE(value.has_value());
}

} // namespace
} // namespace Zelk::test
