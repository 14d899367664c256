/*
 * Checks the terms and erasure dialogs as a login would use them: initialise, show, and act on the
 * state reported. Behave scripts the answers before a dialog is used, and Pump delivers them to
 * the callbacks. TermsLoop starts the next show from inside the callback of the previous one, so
 * one run can take several rounds. The remaining tests cover repeated, late and out-of-range
 * answers and calls after disposal.
 */
#include "SocialTestA.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/ErasureDialog.h"
#include "cloud_sdk/social/TosDialog.h"

namespace Zelk::test
{
namespace
{
using TosState = TosDialog::TosState;

/// How the login passes the terms: show the dialog until a state reported is accepted; an error ends
/// the step.
struct TermsLoop
{
    int shows = 0;
    bool accepted = false;
    std::vector<TosDialog::ErrorCode> errors;

    // The callbacks keep the address of this loop and of the dialog, so neither may move or end
    // while a callback is pending.
    void Start(TosDialog& dialog)
    {
        dialog.Initialize([this, &dialog](TosState state) { Next(dialog, state); },
                          [this](TosDialog::ErrorCode code, const std::string&) { errors.push_back(code); });
    }
    void Next(TosDialog& dialog, TosState state)
    {
        // Accepted is the only state that stops the loop. Any other value, a number without a name
        // included, shows the dialog again, and only the number of pumps limits the rounds.
        if (state == TosState::TosStateAccepted)
        {
            accepted = true;
            return;
        }
        ++shows;
        dialog.Show([this, &dialog](TosState after) { Next(dialog, after); });
    }
};

class DialogTest : public SocialTestA
{
protected:
    TermsLoop RunTerms()
    {
        TosDialog dialog(Identity());
        TermsLoop loop;
        loop.Start(dialog);
        Pump(10);
        // With no record pending, nothing refers to the loop any longer and it can be returned by
        // value.
        EXPECT_EQ(dialog.PendingCallbackCount(), 0u);
        return loop;
    }
};

TEST_F(DialogTest, TheTermsLoopShowsUntilTheStateIsAcceptedAndOnlyStateTwoCounts)
{
    // The first value answers Initialize and the others answer one show each: 1, 0 and 1 each lead
    // to a show, and the 2 after the third ends the loop.
    Behave("dialogs.tosStates", "[1, 0, 1, 2]");
    const TermsLoop loop = RunTerms();
    EXPECT_TRUE(loop.accepted);
    EXPECT_EQ(loop.shows, 3);
    EXPECT_TRUE(loop.errors.empty());
}

TEST_F(DialogTest, ByDefaultTheFirstShowAcceptsAndTheAccountRemembersIt)
{
    const TermsLoop first = RunTerms();
    EXPECT_TRUE(first.accepted);
    EXPECT_EQ(first.shows, 1);
    // Uses a new dialog, so the acceptance must be kept outside the first one. Initialize reports
    // it and no show is needed.
    const TermsLoop again = RunTerms();
    EXPECT_TRUE(again.accepted);
    EXPECT_EQ(again.shows, 0) << "accepted at initialisation now";
}

TEST_F(DialogTest, AnInitialisationErrorEndsTheStep)
{
    Behave("dialogs.tosError", "0");
    const TermsLoop loop = RunTerms();
    EXPECT_FALSE(loop.accepted);
    // The error arrives in place of a state, so Next never runs.
    EXPECT_EQ(loop.shows, 0);
    EXPECT_EQ(loop.errors, std::vector<TosDialog::ErrorCode>{TosDialog::ErrorCode::NetworkError});
}

TEST_F(DialogTest, AnOutOfRangeStateIsPassedOnAsThatNumber)
{
    Behave("dialogs.tosStates", "[7]");
    TosDialog dialog(Identity());
    std::vector<TosState> states;
    dialog.Initialize([&](TosState state) { states.push_back(state); },
                      [](TosDialog::ErrorCode, const std::string&) {});
    Pump();
    // The number is neither clamped nor replaced by a named state, in the callback as well as in
    // the query.
    EXPECT_EQ(states, std::vector<TosState>{static_cast<TosState>(7)});
    EXPECT_EQ(dialog.GetTosState(), static_cast<TosState>(7));
}

TEST_F(DialogTest, ADismissalAfterDisposalOnlyWarns)
{
    TosDialog dialog(Identity());
    int dismissals = 0;
    dialog.Show([&](TosState) { ++dismissals; });
    // The show is still waiting for its dismissal here, as nothing has been pumped.
    dialog.Dispose();
    Pump();
    EXPECT_EQ(dismissals, 0);
    EXPECT_THROW(dialog.Show([](TosState) {}), ObjectDisposedException);
}

TEST_F(DialogTest, ARepeatedDismissalOnlyWarnsAndTwoShowsEachReleaseTheirOwnRecord)
{
    TosDialog dialog(Identity());
    int dismissals = 0;
    dialog.Show([&](TosState) { ++dismissals; });
    dialog.Show([&](TosState) { ++dismissals; });
    // Each show has its own record, so the second does not replace the first and both dismissals
    // are delivered.
    EXPECT_EQ(dialog.PendingCallbackCount(), 2u);
    Pump();
    EXPECT_EQ(dismissals, 2);
    EXPECT_EQ(dialog.PendingCallbackCount(), 0u);
    // Repeats a dismissal whose record is already released; the counter must stay at 2 and one
    // warning must appear.
    TestNative::ravovid_test_RepeatLastCallback();
    Pump();
    EXPECT_EQ(dismissals, 2);
    EXPECT_EQ(Logged(engine::LogType::Warning),
              std::vector<std::string>{"[Zelk.TosDialog] Ignoring callback from previously disposed object instance"});
}

TEST_F(DialogTest, StateQueriesAfterDisposalRaiseTheLibrarysRefusalAndAnswerTheNeutralValue)
{
    Behave("dialogs.erasureCompleted", "true");
    TosDialog tos(Identity());
    ErasureDialog erasure(Identity());
    // True before disposal, so the refusal below comes from the disposal and not from the scripted
    // answer.
    EXPECT_TRUE(erasure.GetErasureCompleted());
    tos.Dispose();
    erasure.Dispose();
    // The queries raise a different type from Show, which raises ObjectDisposedException on a
    // disposed dialog.
    EXPECT_THROW(tos.GetTosState(), ArgumentNullException);
    EXPECT_THROW(erasure.GetErasureCompleted(), ArgumentNullException);
    // Static, so these need no dialog and still answer after both are disposed.
    EXPECT_TRUE(TosDialog::IsSupported());
    EXPECT_EQ(TosDialog::TosConsentIdentifier(), "tos");
}

TEST_F(DialogTest, TheErasureDialogAnswersNotScheduledByDefaultOrSucceedsAndIsDismissed)
{
    for (const bool scheduled : {false, true})
    {
        Behave("dialogs.erasureScheduled", scheduled ? "true" : "false");
        ErasureDialog dialog(Identity());
        std::vector<std::string> events;
        dialog.Initialize(
            [&] {
                events.push_back("init");
                // Shown from inside the success callback, so a dismissal can only follow an
                // initialisation that succeeded.
                dialog.Show([&] { events.push_back("dismissed"); });
            },
            [&](ErasureDialog::ErrorCode code, const std::string&) {
                events.push_back("error " + std::to_string(static_cast<int>(code)));
            });
        // Both dialog and events are captured by reference, so the pumps must finish inside this
        // round of the loop.
        Pump(3);
        // Unscheduled, the error is the only event and the dialog is never shown; scheduled, there
        // are two events in that order.
        const std::vector<std::string> expected =
            scheduled ? std::vector<std::string>{"init", "dismissed"} : std::vector<std::string>{"error 1"};
        EXPECT_EQ(events, expected);
        EXPECT_EQ(dialog.PendingCallbackCount(), 0u);
    }
}

} // namespace
} // namespace Zelk::test
