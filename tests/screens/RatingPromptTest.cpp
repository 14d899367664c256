/*
 * Drives the rating prompt through a scripted configuration and a clock held by the fixture, so
 * time, listed levels and earlier answers are plain values. A test first reports a completed
 * level, which starts the time window, then asks IsTimeForRating directly or runs the landing step
 * through Check. That step completes at once when no prompt is due; otherwise it waits for the
 * popup's answer. The answer is stored by the scripted configuration and decides what the next
 * check finds.
 */
#include <memory>
#include <string>

#include "ScreensFixture.h"
#include "framework/audio/MorvuAudio.h"
#include "screens/main_road/RatingPrompt.h"
#include "screens/main_road/RatingPromptPopup.h"
#include "screens/popups/MessagePopup.h"

namespace test
{
namespace
{

using Vantu::UI::PopupHost;

/// The prompt's facts in memory: the listed levels, the completed saga level and the last answer.
class ScriptedConfiguration : public RatingPrompt::Configuration
{
public:
    explicit ScriptedConfiguration(RatingPrompt& owner) : Configuration(owner) {}

    std::string levels = "[3, 6]";
    int completed = 3;
    RatingPrompt::Data data;
    // Counts the calls, because a second answer could leave the stored data unchanged and go
    // unnoticed.
    int answers = 0;

    std::string GetLevelConfiguration() const override { return levels; }
    std::int32_t GetSagaLevelCompleted() const override { return completed; }
    RatingPrompt::Data GetPromptData() const override { return data; }
    // Stores the answer with the level completed at that moment. After an answer at level 3, the
    // list [3, 6] stays quiet until 6 is completed.
    void SetRatingPromptShown(bool rated) override
    {
        ++answers;
        data.rated = rated;
        data.level = completed;
    }
};

class RatingPromptTest : public ScreensFixture
{
protected:
    static constexpr std::int64_t START = 1'700'000'000'000;

    RatingPromptTest() : m_prompt(Runtime().GetAssets().Create<RatingPrompt>("RatingPrompt"))
    {
        AddPopup<RatingPromptPopup>("RatingPromptPopup");
        AddPopup<MessagePopup>("MessagePopup");
        // The clock reads m_now at each call, so assigning the member is enough to move time.
        m_prompt.utcClock = [this] { return m_now; };
        auto configuration = std::make_unique<ScriptedConfiguration>(m_prompt);
        // The raw pointer must be taken before the move below empties the unique_ptr.
        m_configuration = configuration.get();
        m_prompt.SetDataProvider(std::move(configuration));
    }

    /// Runs the landing step; answers how often it completed so far.
    int Check()
    {
        // The callback may fire after Check has returned, once a popup is answered in later
        // frames, so the count lives in the fixture.
        TamselMeta::CallbackData data = TamselMeta::CallbackData::Create([this] { ++m_completed; });
        m_prompt.CheckForRatingPrompt(&data);
        Runtime().RunFrames(30);
        return m_completed;
    }

    RatingPrompt& m_prompt;
    ScriptedConfiguration* m_configuration = nullptr;
    std::int64_t m_now = START;
    int m_completed = 0;
};

TEST_F(RatingPromptTest, ThePromptComesOnlyWithinFortySecondsOfACompletedLevel)
{
    // No level has been reported yet, so there is no window, although level 3 is listed and
    // unanswered.
    EXPECT_FALSE(m_prompt.GetConfiguration().IsTimeForRating());
    m_prompt.OnLevelCompleted();
    const struct
    {
        // Milliseconds since the completed level. The limit is inclusive: 40'000 still prompts and
        // 40'001 does not.
        std::int64_t afterMillis;
        bool prompt;
    } cases[] = {{0, true}, {10'000, true}, {40'000, true}, {40'001, false}, {120'000, false}};
    for (const auto& c : cases)
    {
        m_now = START + c.afterMillis;
        EXPECT_EQ(m_prompt.GetConfiguration().IsTimeForRating(), c.prompt) << c.afterMillis;
    }
}

TEST_F(RatingPromptTest, ListedLevelsAboveTheLastAnswerPrompt)
{
    // With the last answer at 3, completing 4 passes no new listed level, while completing 6
    // reaches the listed 6. A rated answer silences even level 9, and so does a list that is
    // empty, null, cut short or made of strings.
    const struct
    {
        const char* levels;
        int completed;
        int lastAnswerLevel;
        bool rated;
        bool prompt;
    } cases[] = {
        {"[3, 6]", 2, 0, false, false}, {"[3, 6]", 3, 0, false, true}, {"[3, 6]", 4, 3, false, false},
        {"[3, 6]", 6, 3, false, true},  {"[3, 6]", 9, 0, true, false}, {"[]", 9, 0, false, false},
        {"null", 9, 0, false, false},   {"[3,", 9, 0, false, false},   {"[\"3\"]", 9, 0, false, false},
    };
    m_prompt.OnLevelCompleted();
    for (const auto& c : cases)
    {
        m_configuration->levels = c.levels;
        m_configuration->completed = c.completed;
        m_configuration->data = {0, "", c.lastAnswerLevel, c.rated};
        EXPECT_EQ(m_prompt.GetConfiguration().IsTimeForRating(), c.prompt) << c.levels << " " << c.completed;
    }
    EXPECT_TRUE(Log().Contains("[RatingPrompt] Failed to parse GameParameters.Data.RatingPromptSagaLevel",
                               engine::LogType::Error));
    // Twenty thousand nested brackets must end as nullopt instead of exhausting the stack in a
    // recursive parse.
    EXPECT_EQ(RatingPrompt::ListedLevelReached(std::string(20000, '['), 9, 0), std::nullopt);
}

TEST_F(RatingPromptTest, LaterWaitsForTheNextListedLevelAndTheStepCompletes)
{
    m_prompt.OnLevelCompleted();
    ::MorvuAudio::DrainAnnouncements();
    // The count stays 0 because the open popup holds the step back.
    EXPECT_EQ(Check(), 0);
    auto* popup = PopupHost::GetOpenedPopup<RatingPromptPopup>(false);
    ASSERT_NE(popup, nullptr);
    const auto announcements = ::MorvuAudio::DrainAnnouncements();
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0].type, ::MorvuAudio::GameEventType::RATING_PROMPT_ACTIVATED);
    popup->RateLater();
    // The popup is already answered, so this second answer must change nothing: one call is
    // counted and rated stays false.
    popup->RateNow();
    Runtime().RunFrames(30);
    EXPECT_EQ(m_completed, 1);
    EXPECT_EQ(m_configuration->answers, 1);
    EXPECT_FALSE(m_configuration->data.rated);
    // The same level again: no prompt, the step completes at once.
    EXPECT_EQ(Check(), 2);
    EXPECT_FALSE(PopupHost::IsOpen<RatingPromptPopup>());
    m_configuration->completed = 6;
    // Level 6 opens the popup again, so the count stays at 2 until that popup is answered.
    EXPECT_EQ(Check(), 2);
    EXPECT_TRUE(PopupHost::IsOpen<RatingPromptPopup>());
}

TEST_F(RatingPromptTest, TheBackKeyAnswersLaterAndNowEndsAllPrompts)
{
    m_prompt.OnLevelCompleted();
    Check();
    auto* popup = PopupHost::GetOpenedPopup<RatingPromptPopup>(false);
    ASSERT_NE(popup, nullptr);
    popup->BackButtonPress();
    Runtime().RunFrames(30);
    EXPECT_EQ(m_completed, 1);
    EXPECT_FALSE(m_configuration->data.rated);

    // The answer above was stored at level 3, so a higher listed level is needed to prompt again.
    m_configuration->completed = 6;
    Check();
    popup = PopupHost::GetOpenedPopup<RatingPromptPopup>(false);
    ASSERT_NE(popup, nullptr);
    popup->RateNow();
    Runtime().RunFrames(30);
    EXPECT_EQ(m_completed, 2);
    EXPECT_TRUE(m_configuration->data.rated);
    EXPECT_TRUE(PopupHost::IsOpen<MessagePopup>());
    // Level 60 is listed and above the last answer at 6, and the clock has not moved, so the rated
    // flag alone holds the prompt back.
    m_configuration->completed = 60;
    m_configuration->levels = "[60]";
    EXPECT_FALSE(m_prompt.GetConfiguration().IsTimeForRating());
}

} // namespace
} // namespace test
