/*
 * Tests the in-game console log: what it keeps and lists, how entries are turned into text, and
 * when it flags an error. Most tests feed entries straight in through HandleLog and compare the
 * results with texts built by hand. The capture tests write to the engine's log instead, to see
 * which console, if any, picks the line up. Time stamps vary from run to run, so expected texts
 * take them from the stored entries.
 */
#include <string>

#include "DebugFixture.h"
#include "debug/ConsoleLog.h"
#include "engine/core/Log.h"

using engine::LogType;
using Vantu::ConsoleLog;

namespace
{

/// Entries fed straight in: without the cheat switch no engine line joins them.
class ConsoleLogTest : public Vantu::test::DebugFixture
{
protected:
    ConsoleLogTest() : DebugFixture(false) {}
    ConsoleLog& Console() { return Object("Console").AddComponent<ConsoleLog>(); }
    static void Fill(ConsoleLog& console, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            console.HandleLog("m" + std::to_string(i), "", LogType::Log);
        }
    }
    // The text that follows the time stamp of an entry made by Fill. The stack is empty, so the
    // two line breaks before it and the one after it come together as three.
    static std::string Entry(int i) { return " [Log]\n\nm" + std::to_string(i) + "\n\n\n"; }
};

TEST_F(ConsoleLogTest, TheListShowsTheNewestHundredEntries)
{
    ConsoleLog& console = Console();
    Fill(console, 250);
    // With 250 entries the newest hundred start at index 250 - 100 = 150; the older ones are still
    // kept in the log.
    ASSERT_EQ(console.FirstListedIndex(), 150u);
    EXPECT_EQ(console.Logs()[150].message, "m150");
    EXPECT_EQ(console.Logs().back().message, "m249");
}

TEST_F(ConsoleLogTest, KeepsOnlyTheNewestTenThousandEntries)
{
    ConsoleLog& console = Console();
    // Five more than the limit, so m0 to m4 drop out and m5 becomes the oldest entry.
    const int count = static_cast<int>(ConsoleLog::KEPT_ENTRIES) + 5;
    Fill(console, count);
    ASSERT_EQ(console.Logs().size(), ConsoleLog::KEPT_ENTRIES);
    EXPECT_EQ(console.Logs().front().message, "m5");
    EXPECT_EQ(console.Logs().back().message, "m" + std::to_string(count - 1));
}

TEST_F(ConsoleLogTest, RowsCutMessagesLongerThanEightyCharacters)
{
    // The limit itself still fits: 80 characters stay whole, while 81 are cut to 80 and then get
    // the mark, which makes the row 86 characters long.
    const struct
    {
        std::size_t length;
        std::string expected;
    } cases[] = {
        {80, std::string(80, 'x')},
        {81, std::string(80, 'x') + " [...]"},
        {0, ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ConsoleLog::RowText({"t", std::string(c.length, 'x'), "", LogType::Log}), c.expected) << c.length;
    }
}

TEST_F(ConsoleLogTest, DetailSpacesCommasBeforeTheCutAndKeepsMarkupAsText)
{
    EXPECT_EQ(ConsoleLog::DetailText({"t", "a,b <b>c</b>", "st", LogType::Log}), "t\n\na, b <b>c</b>\n\nst");

    std::string pairs;
    for (int i = 0; i < 5000; ++i)
    {
        // The 5000 pairs make 10000 characters, exactly the limit, and 15000 once a space follows
        // each comma. A cut made before the spacing would find nothing to remove, so the expected
        // mark proves the order.
        pairs += "a,";
    }
    ASSERT_EQ(pairs.size(), ConsoleLog::DETAIL_CHARACTERS);
    const std::string detail = ConsoleLog::DetailText({"t", pairs, "", LogType::Log});
    std::string expected;
    // The loop overshoots, as 3334 pieces of three characters make 10002; the resize below then
    // cuts to the limit in the middle of a piece.
    while (expected.size() < ConsoleLog::DETAIL_CHARACTERS)
    {
        expected += "a, ";
    }
    expected.resize(ConsoleLog::DETAIL_CHARACTERS);
    EXPECT_EQ(detail, "t\n\n" + expected + "\n[truncated]\n\n");
}

TEST_F(ConsoleLogTest, AnEntryAndTheWholeLogAsText)
{
    ConsoleLog& console = Console();
    console.HandleLog("boom", "at here", LogType::Error);
    console.HandleLog("fine", "", LogType::Log);
    const std::string stamp = console.Logs()[0].timeStamp;
    EXPECT_EQ(ConsoleLog::GetLogString(console.Logs()[0]), stamp + " [Error]\n\nboom\n\nat here");
    // In the whole log each entry ends with a line break of its own, which the text of a single
    // entry above does not have.
    EXPECT_EQ(console.GetLogString(),
              stamp + " [Error]\n\nboom\n\nat here\n" + console.Logs()[1].timeStamp + " [Log]\n\nfine\n\n\n");
}

TEST_F(ConsoleLogTest, TheShortLogKeepsTheFirstFifteenAndTheNewestHundred)
{
    // Up to 15 + 100 = 115 entries nothing is left out. With 116, entry 15 is skipped and the list
    // goes on at 16; with 300 it goes on at 300 - 100 = 200, which skips 200 - 15 = 185.
    const struct
    {
        int count;
        std::string skipLine;
        int firstAfterHead;
    } cases[] = {
        {10, "", 10},
        {115, "", 15},
        {116, "//--- SKIPPING 1 LOG ENTRIES ---//\n", 16},
        {300, "//--- SKIPPING 185 LOG ENTRIES ---//\n", 200},
    };
    for (const auto& c : cases)
    {
        // A new console for each case, so the entries count from m0 again.
        ConsoleLog& console = Console();
        Fill(console, c.count);
        std::string expected;
        for (int i = 0; i < std::min(c.count, 15); ++i)
        {
            expected += console.Logs()[static_cast<std::size_t>(i)].timeStamp + Entry(i);
        }
        expected += c.skipLine;
        // Does nothing in the case of 10 entries, where the first loop has already covered them
        // all.
        for (int i = c.firstAfterHead; i < c.count; ++i)
        {
            expected += console.Logs()[static_cast<std::size_t>(i)].timeStamp + Entry(i);
        }
        EXPECT_EQ(console.GetShortLogString(), expected) << c.count;
    }
}

TEST_F(ConsoleLogTest, OnlyErrorsAndAssertionsArrivingWhileHiddenRaiseTheErrorFlag)
{
    // Exceptions are expected not to raise the flag, although errors and assertions do.
    const struct
    {
        LogType type;
        bool raises;
    } cases[] = {
        {LogType::Error, true},    {LogType::Assert, true}, {LogType::Exception, false},
        {LogType::Warning, false}, {LogType::Log, false},
    };
    for (const auto& c : cases)
    {
        ConsoleLog& console = Console();
        console.HandleLog("x", "", c.type);
        EXPECT_EQ(console.HasError(), c.raises) << engine::Log::TypeName(c.type);
        // Opening the panel clears a flag raised while it was hidden, and the same entry arriving
        // now must not set it again.
        console.SetShow(true);
        EXPECT_FALSE(console.HasError());
        console.HandleLog("x", "", c.type);
        EXPECT_FALSE(console.HasError()) << "an open panel shows the error itself";
    }
}

using ConsoleLogCaptureTest = Vantu::test::DebugFixture;

TEST_F(ConsoleLogCaptureTest, TheFirstConsoleCapturesTheEngineLogAndALaterOneNothing)
{
    // The order of creation matters: the console made first becomes the instance that captures.
    ConsoleLog& first = Object("First").AddComponent<ConsoleLog>();
    ConsoleLog& second = Object("Second").AddComponent<ConsoleLog>();
    engine::Log::Warning("careful");
    EXPECT_EQ(ConsoleLog::Instance(), &first);
    ASSERT_FALSE(first.Logs().empty());
    EXPECT_EQ(first.Logs().back().message, "careful");
    EXPECT_EQ(first.Logs().back().type, LogType::Warning);
    EXPECT_TRUE(second.Logs().empty());

    // Destroying the capturing console leaves no instance; the second one, though still alive,
    // does not take its place.
    Runtime().DestroyImmediate(&first.GetGameObject());
    EXPECT_EQ(ConsoleLog::Instance(), nullptr);
}

TEST_F(ConsoleLogTest, WithoutTheCheatSwitchNothingIsCaptured)
{
    ConsoleLog& console = Console();
    // Goes through the engine's log and not through HandleLog, so it could only reach the console
    // by being captured.
    engine::Log::Error("lost");
    EXPECT_TRUE(console.Logs().empty());
    EXPECT_EQ(ConsoleLog::Instance(), nullptr);
    EXPECT_EQ(console.GetLogString(), "");
}

} // namespace
