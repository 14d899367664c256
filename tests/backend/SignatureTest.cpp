#include <gtest/gtest.h>

#include "backend/VosselServices.h"

namespace
{

TEST(SignatureTest, KnownValuesAndAlphabet)
{
    EXPECT_EQ(VosselServices::CalculateSignature("{}", "abc"), "JgwyfTBmrZs14Ngt5zMm6UeROxYz_rbode0zer6tqkk");
    // A secret of 32 characters or more is used as it is; a shorter one is padded to the same key.
    EXPECT_EQ(VosselServices::CalculateSignature("{}", "abc"),
              VosselServices::CalculateSignature("{}", "abc============================="));
    EXPECT_NE(VosselServices::CalculateSignature("{}", std::string(40, 'k')),
              VosselServices::CalculateSignature("{}", std::string(32, 'k')));
    for (const char* text : {"", "{}", "{\"a\":1}", "\xff\xfe", "a longer configuration text ~~~ ???"})
    {
        const std::string signature = VosselServices::CalculateSignature(text, "abc");
        EXPECT_EQ(signature.size(), 43u) << text;
        EXPECT_EQ(signature.find_first_of("+/="), std::string::npos) << text;
    }
}

TEST(SignatureTest, Base64UrlKeepsThePadding)
{
    EXPECT_EQ(VosselServices::Base64URLEncode("\xfb\xff"), "-_8=");
    EXPECT_EQ(VosselServices::Base64URLEncode(""), "");
}

} // namespace
