/*
 * Checks the consent service, its records and lists, and the making of a terms dialog from a
 * consent. Service calls are queued and answered when the test pumps, so each test issues its
 * calls, pumps and then compares what the callbacks stored. The records are owned copies: they
 * outlive the callback, and changing a list read from one has no effect until it is set back.
 * Other tests pin down the refusals, by exception type and by native call counts.
 */
#include "SocialTestA.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/ConsentLists.h"
#include "cloud_sdk/social/Consents.h"
#include "cloud_sdk/social/TosDialog.h"

namespace Zelk::test
{
namespace
{
using Answer = Consents::Answer;

class ConsentTest : public SocialTestA
{
protected:
    // Each list and map gets one entry, so a lost or doubled element shows in its size.
    static Consents::Consent MakeConsent(Answer answer = Answer::Yes)
    {
        return Consents::Consent("tos", "3", answer, std::vector<Consents::Section>{{"s1", "Text", "en-EN", "u"}},
                                 std::map<std::string, std::string>{{"k", "v"}}, std::vector<std::string>{"g1"}, 42);
    }
};

TEST_F(ConsentTest, GetConsentsHandsOverOwnedCopiesThatOutliveTheCallback)
{
    Consents consents(Identity());
    std::vector<Consents::Consent> kept;
    // Moving the vector out of the callback keeps the records after it returns, and the checks
    // below read them only then.
    consents.GetConsents(
        "fr-FR", [&](std::vector<Consents::Consent>& received) { kept = std::move(received); },
        [](Consents::ErrorCode, const std::string&) { FAIL(); });
    Pump();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].OwnsNativeObject());
    EXPECT_EQ(kept[0].GetId(), "tos");
    EXPECT_EQ(kept[0].GetAnswer(), Answer::NotAnswered);
    const auto sections = kept[0].GetSections();
    ASSERT_TRUE(sections && sections->size() == 1);
    // The requested language comes back in the section, which shows that the argument reached the
    // library.
    EXPECT_EQ((*sections)[0].GetLocale(), "fr-FR");
    EXPECT_EQ(kept[0].GetGrants(), std::vector<std::string>{"play"});
    EXPECT_EQ(consents.PendingCallbackCount(), 0u);
}

TEST_F(ConsentTest, AnAnswerIsRecordedAndAQueuedErrorReachesTheErrorHandler)
{
    Consents consents(Identity());
    std::vector<std::string> events;
    const auto onError = [&](Consents::ErrorCode code, const std::string& message) {
        events.push_back("error " + std::to_string(static_cast<int>(code)) + " " + message);
    };
    // Holds for one answer only: the first update ends in the error, and the second, made with the
    // same handlers, succeeds.
    TestNative::ravovid_test_Consents_QueueOutcome(2, "scripted");
    consents.UpdateAnswer(
        "tos", "1", Answer::Yes, [&] { events.push_back("updated"); }, onError);
    // The value 9 is outside the named answers. It is passed on unchanged and comes back as
    // "answer 9" in the read below.
    consents.UpdateAnswer(
        "tos", "1", static_cast<Answer>(9), [&] { events.push_back("updated"); }, onError);
    consents.GetConsents(
        "en-EN",
        [&](std::vector<Consents::Consent>& received) {
            events.push_back("answer " + std::to_string(static_cast<int>(received.at(0).GetAnswer())));
        },
        onError);
    Pump();
    // One Pump delivers all three, in the order of the calls. The read was issued before any
    // update had been answered, yet it already sees the second one.
    EXPECT_EQ(events, (std::vector<std::string>{"error 2 scripted", "updated", "answer 9"}));
}

TEST_F(ConsentTest, ReadingSectionsTwiceGivesIndependentCopies)
{
    Consents::Consent consent = MakeConsent();
    auto first = consent.GetSections();
    auto second = consent.GetSections();
    // Changes only the list in first; neither second nor the consent sees the new section.
    first->emplace_back("s2", "More", "en-EN", "");
    EXPECT_EQ(second->size(), 1u);
    EXPECT_EQ(consent.GetSections()->size(), 1u);
    // Setting the list is what writes the change back, taking the consent from one section to two.
    consent.SetSections(first);
    EXPECT_EQ(consent.GetSections()->size(), 2u);
    EXPECT_EQ(consent.GetProperties(), (std::map<std::string, std::string>{{"k", "v"}}));
    EXPECT_EQ(consent.GetModified(), 42);
}

TEST_F(ConsentTest, AMissingListOrMapIsRefusedBeforeTheNativeConstructor)
{
    using Sections = Consents::Consent::Sections;
    using Properties = Consents::Consent::Properties;
    using Grants = Consents::Consent::Grants;
    // Empty but present, so each throwing case below lacks exactly one argument.
    const Sections sections = std::vector<Consents::Section>{};
    const Properties properties = std::map<std::string, std::string>{};
    const Grants grants = std::vector<std::string>{};
    EXPECT_THROW(Consents::Consent("a", "1", Answer::No, std::nullopt, properties, grants, 0), ArgumentNullException);
    // A missing map raises another exception type than a missing list, and callers that catch by
    // type depend on the difference.
    EXPECT_THROW(Consents::Consent("a", "1", Answer::No, sections, std::nullopt, grants, 0), NullReferenceException);
    EXPECT_THROW(Consents::Consent("a", "1", Answer::No, sections, properties, std::nullopt, 0), ArgumentNullException);
    // Checked before the valid object below is built, which would raise the count.
    EXPECT_EQ(Calls("Zelk_new_Consents_Consent_0"), 0);
    // Empty lists are accepted, and an answer outside the named values is stored as its number.
    const Consents::Consent empty("a", "1", static_cast<Answer>(-4), sections, properties, grants, 0);
    EXPECT_EQ(empty.GetAnswer(), static_cast<Answer>(-4));
    EXPECT_EQ(empty.GetSections()->size(), 0u);
}

TEST_F(ConsentTest, CallsOnADisposedServiceRaiseAndLeaveNoRecord)
{
    Consents consents(Identity());
    consents.Dispose();
    EXPECT_THROW(consents.GetConsents(
                     "en-EN", [](std::vector<Consents::Consent>&) {}, [](Consents::ErrorCode, const std::string&) {}),
                 ObjectDisposedException);
    EXPECT_EQ(consents.PendingCallbackCount(), 0u);
}

TEST_F(ConsentTest, DisposingWhileACallIsPendingFreesItsRecordAndItsCallbackOnlyWarns)
{
    Consents consents(Identity());
    // Shared by the success and error handlers of both calls, so 0 means that neither was answered
    // in any way.
    int calls = 0;
    consents.GetConsents(
        "en-EN", [&](std::vector<Consents::Consent>&) { ++calls; },
        [&](Consents::ErrorCode, const std::string&) { ++calls; });
    TestNative::ravovid_test_Consents_QueueOutcome(0, "late");
    consents.UpdateAnswer(
        "tos", "1", Answer::No, [&] { ++calls; }, [&](Consents::ErrorCode, const std::string&) { ++calls; });
    // Both calls are still unanswered here, because nothing has been pumped yet.
    consents.Dispose();
    Pump();
    EXPECT_EQ(calls, 0) << "the library delivers nothing to a deleted service";
}

TEST_F(ConsentTest, LeanListsAnswerReadOnlyFalseAfterDisposal)
{
    ConsentSections sections;
    ConsentItems items;
    sections.Dispose();
    items.Dispose();
    // These flags are answered without the native list, so they work after disposal, while Add
    // needs it and raises.
    EXPECT_FALSE(sections.IsReadOnly());
    EXPECT_FALSE(items.IsFixedSize());
    EXPECT_FALSE(items.IsSynchronized());
    EXPECT_THROW(items.Add(MakeConsent()), ObjectDisposedException);
}

TEST_F(ConsentTest, TheTermsDialogCanBeMadeForAConsent)
{
    const Consents::Consent consent = MakeConsent();
    TosDialog dialog(Identity(), &consent);
    TosDialog byDefault(Identity(), nullptr);
    // A consent and a null pointer go through the same native constructor, so two dialogs make two
    // calls.
    EXPECT_EQ(Calls("Zelk_new_TosDialog_2"), 2);
}

} // namespace
} // namespace Zelk::test
