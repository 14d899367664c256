/*
 * Checks the machinery beneath the proxies: how native entries are looked up, how an error raised
 * in native code waits in a pending slot until C++ takes it, and how the library's version is
 * read. An error goes from a native raiser into the slot and leaves it through Retrieve or as a
 * thrown exception. The slot belongs to one thread, while the lookup is shared through a single
 * library instance, so the tests consume the errors they raise and the lookup test restores what
 * it replaced.
 */
#include <functional>
#include <thread>

#include "CloudTest.h"
#include "cloud_sdk/core/Containers.h"
#include "cloud_sdk/core/NativeLibrary.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk::test
{
namespace
{
using Pending = RAVOVID::SWIGPendingException;

class ModuleTest : public CloudTest
{};

TEST_F(ModuleTest, MissingEntryRaisesNotSupportedAndIsLookedUpAgain)
{
    StringDict dict;
    NativeLibrary& library = NativeLibrary::Instance();
    // The replacement hides one name and passes the others to the real library, so no other entry
    // can fail here.
    library.SetLookup([&library](const char* name) {
        // The string_view compares characters; comparing the bare pointer with the literal would
        // compare addresses.
        return std::string_view(name) == "Zelk_StringDict_size" ? nullptr : library.FindInLibrary(name);
    });
    try
    {
        dict.Count();
        ADD_FAILURE() << "no error for a missing entry";
    }
    catch (const NotSupportedException& error)
    {
        EXPECT_NE(std::string(error.what()).find("\"Zelk_StringDict_size\""), std::string::npos);
    }
    // An empty function removes the replacement. Count then works on the same dictionary, which
    // shows that the failed lookup was not remembered.
    library.SetLookup({});
    EXPECT_EQ(dict.Count(), 0);
}

// One row for a raiser: the value that selects it, the test for the resulting type, and how its
// message and parameter name behave.
struct RaiserCase
{
    RavovidRaiserKind kind;
    std::function<bool(const Exception&)> isKind;
    bool chainsInMessage; // the null and out-of-range kinds carry the earlier error in their message
    // Marks the kinds that can be cast to ArgumentException; for the others the reference cast in
    // the test would throw.
    bool hasParam;
};

// Makes a test for the exact dynamic type, so a derived class does not pass: an
// ArgumentNullException fails Is<ArgumentException>.
template <class T>
std::function<bool(const Exception&)> Is()
{
    return [](const Exception& error) { return typeid(error) == typeid(T); };
}

const RaiserCase RAISER_CASES[] = {
    {RAVOVID_RAISE_APPLICATION, Is<ApplicationException>(), false, false},
    {RAVOVID_RAISE_ARITHMETIC, Is<ArithmeticException>(), false, false},
    {RAVOVID_RAISE_DIVIDE_BY_ZERO, Is<DivideByZeroException>(), false, false},
    {RAVOVID_RAISE_INDEX_OUT_OF_RANGE, Is<IndexOutOfRangeException>(), false, false},
    {RAVOVID_RAISE_INVALID_CAST, Is<InvalidCastException>(), false, false},
    {RAVOVID_RAISE_INVALID_OPERATION, Is<InvalidOperationException>(), false, false},
    {RAVOVID_RAISE_IO, Is<IOException>(), false, false},
    {RAVOVID_RAISE_NULL_REFERENCE, Is<NullReferenceException>(), false, false},
    {RAVOVID_RAISE_OUT_OF_MEMORY, Is<OutOfMemoryException>(), false, false},
    {RAVOVID_RAISE_OVERFLOW, Is<OverflowException>(), false, false},
    {RAVOVID_RAISE_SYSTEM, Is<SystemException>(), false, false},
    {RAVOVID_RAISE_ARGUMENT, Is<ArgumentException>(), false, true},
    {RAVOVID_RAISE_ARGUMENT_NULL, Is<ArgumentNullException>(), true, true},
    {RAVOVID_RAISE_ARGUMENT_OUT_OF_RANGE, Is<ArgumentOutOfRangeException>(), true, true},
};

// Raises each kind alone, then again on top of an unretrieved application error, to see how two
// errors become one.
TEST_F(ModuleTest, EveryRaiserMakesItsKindAndChainsAnEarlierError)
{
    for (const RaiserCase& c : RAISER_CASES)
    {
        SCOPED_TRACE(c.kind);
        // Later counts are compared with this one, so the test does not depend on the absolute
        // value.
        const std::int32_t count = Pending::Count();

        TestNative::ravovid_test_Raise(c.kind, "alone", "param");
        ASSERT_TRUE(Pending::Pending());
        std::shared_ptr<Exception> alone = Pending::Retrieve();
        ASSERT_NE(alone, nullptr);
        EXPECT_TRUE(c.isKind(*alone)) << typeid(*alone).name();
        EXPECT_EQ(alone->Message(), "alone");
        EXPECT_EQ(alone->InnerException(), nullptr);
        if (c.hasParam)
        {
            EXPECT_EQ(dynamic_cast<const ArgumentException&>(*alone).ParamName(), "param");
        }

        // This error is deliberately not retrieved, so the next raise finds the slot occupied.
        TestNative::ravovid_test_Raise(RAVOVID_RAISE_APPLICATION, "first", "");
        TestNative::ravovid_test_Raise(c.kind, "second", "param");
        // Two raises count once because the second error absorbs the first: starting from 0, the
        // count is 1 and not 2.
        EXPECT_EQ(Pending::Count(), count + 1);
        std::shared_ptr<Exception> chained = Pending::Retrieve();
        EXPECT_TRUE(c.isKind(*chained));
        // These kinds keep the earlier error as text and have no inner exception; the others keep
        // the object itself, with its type and message.
        if (c.chainsInMessage)
        {
            EXPECT_EQ(chained->Message(), "second Inner Exception: first");
            EXPECT_EQ(chained->InnerException(), nullptr);
        }
        else
        {
            EXPECT_EQ(chained->Message(), "second");
            ASSERT_NE(chained->InnerException(), nullptr);
            EXPECT_EQ(chained->InnerException()->Message(), "first");
            EXPECT_EQ(typeid(*chained->InnerException()), typeid(ApplicationException));
        }
        EXPECT_EQ(Pending::Count(), count);
    }
}

// Taking from an empty slot gives null instead of throwing, and must not push the count below its
// value.
TEST_F(ModuleTest, RetrieveWithNothingPendingLeavesTheCountAlone)
{
    const std::int32_t count = Pending::Count();
    EXPECT_FALSE(Pending::Pending());
    EXPECT_EQ(Pending::Retrieve(), nullptr);
    EXPECT_EQ(Pending::Count(), count);
}

TEST_F(ModuleTest, PendingErrorIsInvisibleOnAnotherThread)
{
    TestNative::ravovid_test_Raise(RAVOVID_RAISE_IO, "main only", "");
    // Starts as true so that the check below passes only if the thread really wrote false.
    bool otherSawPending = true;
    std::shared_ptr<Exception> otherRetrieved;
    std::thread other([&] {
        otherSawPending = Pending::Pending();
        otherRetrieved = Pending::Retrieve();
    });
    // Joining first makes the thread's results safe to read without a lock.
    other.join();
    EXPECT_FALSE(otherSawPending);
    EXPECT_EQ(otherRetrieved, nullptr);
    // The other thread's Retrieve took nothing, so the error still waits on the thread that raised
    // it.
    EXPECT_TRUE(Pending::Pending());
    EXPECT_THROW(Pending::RaisePending(), IOException);
}

TEST_F(ModuleTest, FailingEntryRaisesItsErrorRightAfterTheCall)
{
    Version version;
    FailNext("Zelk_Version_String_set", RAVOVID_RAISE_IO, RAVOVID_FAIL_REFUSE, "disk full");
    try
    {
        version.SetString("1.2");
        ADD_FAILURE() << "no error";
    }
    catch (const IOException& error)
    {
        EXPECT_EQ(error.Message(), "disk full");
    }
    // Throwing must also empty the slot, or the same error would surface again at a later,
    // unrelated check.
    EXPECT_FALSE(Pending::Pending());
}

TEST_F(ModuleTest, SdkVersionIsBorrowedAndAbsentWhenTheLibraryHasNone)
{
    EXPECT_EQ(RAVOVID::VosselSdkMajor(), 4);
    // Agrees with the text 4.12.3 below: 4 * 10000 + 12 * 100 + 3 = 41203.
    EXPECT_EQ(RAVOVID::VosselSdkVersion(), 41203);
    {
        std::optional<Version> version = RAVOVID::SdkVersion();
        ASSERT_TRUE(version.has_value());
        EXPECT_FALSE(version->OwnsNativeObject());
        EXPECT_EQ(version->Major(), 4);
        EXPECT_EQ(version->String(), "4.12.3");
        std::optional<Version> again = RAVOVID::SdkVersion();
        // Two separate wrappers hold the same native pointer, so neither may delete it.
        EXPECT_NE(&*again, &*version);
        EXPECT_EQ(Proxy::getCPtr(&*again), Proxy::getCPtr(&*version));
    }
    // Both wrappers were destroyed at the end of the block, yet the delete entry was not called.
    EXPECT_EQ(Calls("Zelk_delete_Version"), 0);
    // When the entry fails silently, the caller gets an empty optional and no exception.
    FailNext("Zelk_SdkVersion_get", RAVOVID_RAISE_APPLICATION, RAVOVID_FAIL_SILENT);
    EXPECT_FALSE(RAVOVID::SdkVersion().has_value());
}

} // namespace
} // namespace Zelk::test
