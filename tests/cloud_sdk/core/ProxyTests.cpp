/*
 * Checks who deletes a native object and when: an owning proxy does so exactly once, whether it
 * ends by Dispose, destruction, a move or a failing constructor, and a borrowing proxy never does.
 * The evidence is the number of calls to the delete entries and of live native objects, which the
 * tests compare before and after each step. A disposed proxy must also refuse its members before
 * any native call is made.
 */
#include <functional>

#include "CloudTest.h"
#include "Probe.h"
#include "cloud_sdk/core/Containers.h"
#include "cloud_sdk/core/Version.h"

namespace Zelk::test
{
namespace
{
class ProxyTest : public CloudTest
{};

TEST_F(ProxyTest, DisposeTwiceDeletesOnce)
{
    Version version;
    EXPECT_EQ(LiveObjectsAdded(), 1);
    version.Dispose();
    version.Dispose();
    EXPECT_EQ(Calls("Zelk_delete_Version"), 1);
    EXPECT_EQ(LiveObjectsAdded(), 0);
    EXPECT_EQ(Proxy::getCPtr(&version), nullptr);
    // Asking for the pointer of no proxy gives null, the same answer as for a disposed one.
    EXPECT_EQ(Proxy::getCPtr(nullptr), nullptr);
}

TEST_F(ProxyTest, UndisposedOwnedProxyDeletesWhenDestroyed)
{
    {
        Variant value(std::int32_t{7});
        EXPECT_EQ(value.IntValue(), 7);
    }
    // Nobody called Dispose; leaving the block did the deletion.
    EXPECT_EQ(Calls("Zelk_delete_Variant"), 1);
}

TEST_F(ProxyTest, BorrowedProxyNeverDeletes)
{
    Variant owner("text");
    {
        // The false makes this a borrower of the owner's pointer, so its lifetime must stay within
        // the owner's.
        Variant borrowed(Proxy::getCPtr(&owner), false);
        EXPECT_EQ(borrowed.StringValue(), "text");
        borrowed.Dispose();
        EXPECT_EQ(Proxy::getCPtr(&borrowed), nullptr);
    }
    // Checked after both Dispose and the destructor of the borrower, while the owner is still
    // alive.
    EXPECT_EQ(Calls("Zelk_delete_Variant"), 0);
    EXPECT_EQ(owner.StringValue(), "text");
}

TEST_F(ProxyTest, MovedFromProxyIsDisposedAndTheObjectDeletedOnce)
{
    Variant first(true);
    Variant second(std::move(first));
    // The pointer has moved to the second proxy, so destroying the first finds nothing to delete.
    EXPECT_TRUE(first.IsDisposed());
    EXPECT_TRUE(second.BoolValue());
    second.Dispose();
    EXPECT_EQ(Calls("Zelk_delete_Variant"), 1);
}

// One member call on a disposed proxy, the class name its error must carry and the native entry it
// must not reach.
struct DisposedCase
{
    const char* name;
    const char* className;
    const char* entry;
    std::function<void()> use;
};

TEST_F(ProxyTest, MemberAfterDisposeRaisesWithoutCallingNativeCode)
{
    Version version;
    StringDict dict;
    StringList list;
    Probe probe("disposed");
    // Everything is disposed before the table is used. The lambdas refer to these variables, which
    // therefore have to outlive the loop.
    version.Dispose();
    dict.Dispose();
    list.Dispose();
    probe.Dispose();
    const DisposedCase cases[] = {
        {"Version.Major", "Version", "Zelk_Version_Major_get", [&] { version.Major(); }},
        {"Version.SetString", "Version", "Zelk_Version_String_set", [&] { version.SetString("x"); }},
        {"StringDict.Count", "StringDict", "Zelk_StringDict_size", [&] { dict.Count(); }},
        {"StringDict.Add", "StringDict", "Zelk_StringDict_Add", [&] { dict.Add("k", "v"); }},
        {"StringDict.IsReadOnly", "StringDict", "Zelk_StringDict_size", [&] { dict.IsReadOnly(); }},
        {"StringList.getitem", "StringList", "Zelk_StringList_getitem", [&] { list.getitem(0); }},
        {"StringList.GetEnumerator", "StringList", "Zelk_StringList_size", [&] { list.GetEnumerator(); }},
        {"Probe.SetWatcher", "Probe", "ravovid_test_Probe_SetWatcher", [&] { probe.SetWatcher({}); }},
    };
    for (const DisposedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Taken for each row because entries can have earlier calls, and two rows share
        // Zelk_StringDict_size.
        const int before = Calls(c.entry);
        try
        {
            c.use();
            ADD_FAILURE() << "no error";
        }
        catch (const ObjectDisposedException& error)
        {
            EXPECT_EQ(error.ObjectName(), c.className);
            EXPECT_EQ(error.Message(), "Cannot access a disposed object.");
        }
        // An unchanged count proves that the check for disposal comes before the native call.
        EXPECT_EQ(Calls(c.entry), before);
    }
}

// A constructor to run, the native entry that is made to fail and the entry that must clean up
// after it.
struct ConstructorCase
{
    const char* entry;
    std::function<void()> construct;
    const char* deleteEntry;
};

TEST_F(ProxyTest, ConstructorWithPendingErrorDeletesItsObjectOnce)
{
    // Created before the live count is taken, so it does not disturb the comparison.
    StringDict source;
    const ConstructorCase cases[] = {
        {"Zelk_new_Variant_1", [] { Variant value("x"); }, "Zelk_delete_Variant"},
        {"Zelk_new_StringDict_1", [&] { StringDict copy(source); }, "Zelk_delete_StringDict"},
        {"Zelk_new_StringList_2", [] { StringList list(4); }, "Zelk_delete_StringList"},
        {"ravovid_test_new_Probe", [] { Probe probe("x"); }, "ravovid_test_delete_Probe"},
    };
    for (const ConstructorCase& c : cases)
    {
        SCOPED_TRACE(c.entry);
        // The failure comes after the native object has been made, so there is something to delete
        // although the constructor throws.
        FailNext(c.entry, RAVOVID_RAISE_ARGUMENT, RAVOVID_FAIL_AFTER, "refused", "value");
        const int live = LiveObjectsAdded();
        const int deletes = Calls(c.deleteEntry);
        EXPECT_THROW(c.construct(), ArgumentException);
        // One more deletion and an unchanged live count together rule out both a leak and a double
        // delete.
        EXPECT_EQ(Calls(c.deleteEntry), deletes + 1);
        EXPECT_EQ(LiveObjectsAdded(), live);
    }
}

} // namespace
} // namespace Zelk::test
