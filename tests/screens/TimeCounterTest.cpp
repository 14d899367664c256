/*
 * Checks which of the counter's three labels is visible, what it says and how time runs down. The
 * fixture gives the counter a label for each pair of units, and Shown() turns the visible one into
 * text such as "m59:s59". Tests call Tick themselves, so the elapsed time is exact.
 */
#include <string>

#include "ScreensFixture.h"
#include "screens/widgets/TimeCounter.h"

namespace test
{
namespace
{

using Label = TimeCounter::Label;

class TimeCounterTest : public ScreensFixture
{
protected:
    TimeCounterTest()
    {
        engine::GameObject& object = Runtime().CreateGameObject("Counter");
        m_counter = &object.AddComponent<TimeCounter>();
        m_counter->TimeLeftDaysHours = MakeLabel(object, "d", "h");
        m_counter->TimeLeftHoursMinutes = MakeLabel(object, "h", "m");
        m_counter->TimeLeftMinutesSeconds = MakeLabel(object, "m", "s");
    }

    // Both arguments are named here, since Shown() reads the two by position.
    Label& MakeLabel(engine::GameObject& parent, const char* first, const char* second)
    {
        engine::GameObject& object = Runtime().CreateGameObject(first, &parent.GetTransform());
        object.AddComponent<engine::RectTransform>();
        Label& label = object.AddComponent<Label>();
        label.SetArguments({{first, ""}, {second, ""}});
        return label;
    }

    /// The one visible label's two values, e.g. "01:01"; "hidden" when none shows.
    std::string Shown() const
    {
        for (const engine::Ref<Label>& label :
             {m_counter->TimeLeftDaysHours, m_counter->TimeLeftHoursMinutes, m_counter->TimeLeftMinutesSeconds})
        {
            if (label->GetGameObject().ActiveSelf())
            {
                const auto& args = label->GetConfiguredArguments();
                // The unit names are part of the text, so one hour ("h01:m00") cannot pass for one
                // minute ("m01:s00").
                return args[0].name + args[0].value + ":" + args[1].name + args[1].value;
            }
        }
        return "hidden";
    }

    TimeCounter* m_counter = nullptr;
};

struct CountdownCase
{
    double seconds;
    const char* shown;
};

class Countdown : public TimeCounterTest, public testing::WithParamInterface<CountdownCase>
{};

// Smaller units are cut off, not rounded: 90061 seconds are 1 day, 1 hour, 1 minute and 1 second
// and show as "d01:h01". Exactly 3600 already uses the hours label, and negative time shows as
// zero.
TEST_P(Countdown, ShowsTheTwoLargestUnitsLeft)
{
    m_counter->ShowEndTimeCountdown(GetParam().seconds, false);
    EXPECT_EQ(Shown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Times, Countdown,
                         testing::Values(CountdownCase{86400 + 3600 + 61, "d01:h01"}, CountdownCase{3599, "m59:s59"},
                                         CountdownCase{3600, "h01:m00"}, CountdownCase{59.9, "m00:s59"},
                                         CountdownCase{-5, "m00:s00"}, CountdownCase{0, "m00:s00"}));

// Starts from 10, not 10.7. The ticks leave 9.98, 9.01 and 8.99 seconds, so the last small step
// crosses into 8.
TEST_F(TimeCounterTest, AnAutomaticCountdownDropsTheFractionThenTicksPerWholeSecond)
{
    m_counter->ShowEndTimeCountdown(10.7, true);
    EXPECT_EQ(Shown(), "m00:s10");
    m_counter->Tick(0.02f);
    EXPECT_EQ(Shown(), "m00:s09");
    m_counter->Tick(0.97f);
    EXPECT_EQ(Shown(), "m00:s09");
    m_counter->Tick(0.02f);
    EXPECT_EQ(Shown(), "m00:s08");
}

// The tick after Hide takes nothing off: the time left stays at 30.
TEST_F(TimeCounterTest, HideStopsTheCountdownAndHidesEveryLabel)
{
    m_counter->ShowEndTimeCountdown(30, true);
    m_counter->Hide();
    m_counter->Tick(5.0f);
    EXPECT_EQ(Shown(), "hidden");
    EXPECT_FLOAT_EQ(m_counter->SecondsLeft(), 30.0f);
}

} // namespace
} // namespace test
