#include <gtest/gtest.h>

#include "engine/io/Utf8.h"

namespace
{

TEST(Utf8Test, ValidatesWellFormedText)
{
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ascii", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\x88", true}, // two-, three- and four-byte forms
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true},              // U+FFFF and U+10FFFF
        {"\xC3", false},                                     // truncated
        {"\xE2\x82", false},
        {"\x80", false},             // continuation without a lead
        {"\xC0\xAF", false},         // overlong "/"
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},
        {"ok\xC3\x28", false}, // bad continuation
        {std::string("nul\0inside", 10), true},
    };
    for (const auto& [text, valid] : cases)
    {
        EXPECT_EQ(engine::Utf8::IsValid(text), valid) << ::testing::PrintToString(text);
    }
}

} // namespace
