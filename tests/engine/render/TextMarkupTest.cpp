/*
 * Checks how markup becomes styled runs through Parse and plain text through StripTags. Tags
 * change a base style for the text they enclose, and what is not a valid tag has to survive as
 * text.
 */
#include <gtest/gtest.h>

#include "engine/render/TextMarkup.h"

namespace engine::test
{
namespace
{

TEST(TextMarkup, NestedTagsMakeStyledRuns)
{
    const TextStyle base{Color::White(), 20};
    const std::vector<TextRun> runs = TextMarkup::Parse("a<b>b<color=#00FF00>c</color></b><size=30>d</size>e", base);
    // One run for each change of style: a plain, b bold, c bold and green, d size 30, e plain
    // again.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[0].style, base);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_TRUE(runs[2].style.bold);
    EXPECT_EQ(runs[2].style.color, Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(runs[3].style.size, 30);
    EXPECT_FALSE(runs[3].style.bold);
    EXPECT_EQ(runs[4].style, base);
}

TEST(TextMarkup, UnknownOrMalformedTagsStayAsText)
{
    for (const char* text : {"1 < 2 > 0", "<color=#GG0000>x", "<size=-3>x", "<sprite=1>", "open <b"})
    {
        EXPECT_EQ(TextMarkup::StripTags(text), text);
    }
    // Unlike the cases above, a closing tag with no opener is dropped, leaving only the space
    // before it.
    EXPECT_EQ(TextMarkup::StripTags("<i>ok</i> </b>"), "ok ");
}

TEST(TextMarkup, SpriteTagsDrawTheirStandInTextOrNothing)
{
    const InlineSpriteTexts sprites{{"Check", "\u2713"}};
    EXPECT_EQ(TextMarkup::StripTags("<sprite name=\"Check\">", &sprites), "\u2713");
    EXPECT_EQ(TextMarkup::StripTags("a<sprite name=Check>b", &sprites), "a\u2713b");
    // A sprite name missing from the map draws nothing, and so does a known name when no map is
    // passed.
    EXPECT_EQ(TextMarkup::StripTags("a<sprite name=\"Star\">b", &sprites), "ab");
    EXPECT_EQ(TextMarkup::StripTags("<sprite name=\"Check\">"), "");
}

} // namespace
} // namespace engine::test
