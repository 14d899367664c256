/*
 * Calls the test-control entries with null texts and out-of-range numbers and checks the error
 * each one leaves pending. A row supplies the bad call and the expected parameter name, and the
 * single test body runs it, collects the error and compares its type. Finally it runs an ordinary
 * update to show that the refused call had no effect.
 */
#include <functional>
#include <ostream>
#include <string>

#include "CloudTest.h"
#include "cloud_sdk/core/Application.h"
#include "cloud_sdk/core/Exceptions.h"

namespace Zelk::test
{
namespace
{
// One bad call and the error it must cause. The probe is handed to each call, though only the
// ProbeLastCookie row uses it.
struct BadControlCall
{
    const char* name;
    std::function<void(void* probe)> call;
    /// The parameter the error names, and whether it is out of range (else null).
    const char* paramName;
    // Selects the exact type expected: ArgumentOutOfRangeException for a wild number,
    // ArgumentNullException for a null text.
    bool outOfRange;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in messages instead
// of the bytes of the struct.
void PrintTo(const BadControlCall& bad, std::ostream* out)
{
    *out << bad.name;
}

class TestControlArgumentTest : public CloudTest, public testing::WithParamInterface<BadControlCall>
{};

// Test control is called by hand-written tests: a null text or a wild number is an argument error
// raised on the calling thread, as for every other entry, and the call does nothing.
TEST_P(TestControlArgumentTest, RaisesAnArgumentErrorAndDoesNothing)
{
    void* probe = TestNative::ravovid_test_new_Probe("probe");
    GetParam().call(probe);
    // Retrieved directly after the bad call and before the probe is deleted, so what is examined
    // is the error of that call. The probe is deleted ahead of the assertions, because a failed
    // one returns early and would leak it.
    std::shared_ptr<Exception> error = RAVOVID::SWIGPendingException::Retrieve();
    TestNative::ravovid_test_delete_Probe(probe);
    ASSERT_NE(error, nullptr);
    // The pointer form of the cast gives null for another type, which lets the assertion print the
    // message of the unexpected error.
    const auto* argument = dynamic_cast<const ArgumentException*>(error.get());
    ASSERT_NE(argument, nullptr) << error->Message();
    EXPECT_EQ(argument->ParamName(), GetParam().paramName);
    if (GetParam().outOfRange)
    {
        EXPECT_NE(dynamic_cast<const ArgumentOutOfRangeException*>(error.get()), nullptr) << error->Message();
    }
    else
    {
        EXPECT_NE(dynamic_cast<const ArgumentNullException*>(error.get()), nullptr) << error->Message();
    }
    // The FailNext rows with a wild kind or mode name the update entry. Had such a call been
    // recorded in spite of its error, this update would throw.
    EXPECT_NO_THROW(Application::Update()) << "a refused call scripts no failure";
}

// The last argument turns each row's name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, TestControlArgumentTest,
    testing::Values(
        BadControlCall{
            "FailNextNullEntry",
            [](void*) { TestNative::ravovid_test_FailNext(nullptr, RAVOVID_RAISE_IO, RAVOVID_FAIL_REFUSE, "m", ""); },
            "entry", false},
        BadControlCall{"FailNextWildKind",
                       [](void*) {
                           // The count serves as the first number past the valid kinds, which
                           // tests the upper edge of the range. The Raise row uses -1 for the
                           // lower edge.
                           TestNative::ravovid_test_FailNext("Zelk_Application_Update", RAVOVID_RAISER_COUNT,
                                                             RAVOVID_FAIL_REFUSE, "m", "");
                       },
                       "kind", true},
        BadControlCall{
            "FailNextWildMode",
            [](void*) { TestNative::ravovid_test_FailNext("Zelk_Application_Update", RAVOVID_RAISE_IO, 7, "m", ""); },
            "mode", true},
        BadControlCall{"CallCountNullEntry", [](void*) { TestNative::ravovid_test_CallCount(nullptr); }, "entry",
                       false},
        BadControlCall{"RaiseWildKind", [](void*) { TestNative::ravovid_test_Raise(-1, "m", ""); }, "kind", true},
        BadControlCall{"RaiseNullMessage", [](void*) { TestNative::ravovid_test_Raise(RAVOVID_RAISE_IO, nullptr, ""); },
                       "message", false},
        BadControlCall{"ProbeLastCookieWildKind",
                       [](void* probe) { TestNative::ravovid_test_Probe_LastCookie(probe, 4); }, "kind", true},
        BadControlCall{"StoreWildOutcome", [](void*) { TestNative::ravovid_test_Store_SetNextOutcome(9); }, "outcome",
                       true}),
    [](const testing::TestParamInfo<BadControlCall>& param) { return param.param.name; });

} // namespace
} // namespace Zelk::test
