/*
 * Converts between standard containers and native ones in both directions through
 * SwigTypeExtensions, checking order, duplicates and errors. Record values get the closest look,
 * because the converted copies must own their native objects and stay valid once the source map is
 * gone.
 */
#include "CloudTest.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk::test
{
namespace
{
class ConversionTest : public CloudTest
{};

TEST_F(ConversionTest, EmptyContainersConvertToEmptyOnes)
{
    EXPECT_TRUE(SwigTypeExtensions::ToDictionary(StringDict()).empty());
    EXPECT_TRUE(SwigTypeExtensions::ToList(StringList()).empty());
    EXPECT_TRUE(SwigTypeExtensions::ToList(ByteList()).empty());
}

TEST_F(ConversionTest, OrdinaryMapsRoundTripThroughNativeOnes)
{
    const std::map<std::string, std::string> texts{{"level", "12"}, {"mode", "hard"}};
    EXPECT_EQ(SwigTypeExtensions::ToDictionary(SwigTypeExtensions::ToSwigDict(texts)), texts);

    // A pair list can hold "k" twice where a std::map could not. The second entry is refused
    // instead of overwriting "1".
    const std::vector<std::pair<std::string, std::string>> withDuplicate{{"k", "1"}, {"k", "2"}};
    EXPECT_THROW(SwigTypeExtensions::ToSwigDict(withDuplicate), ArgumentException);

    const std::vector<std::string> names{"b", "a", "c"};
    StringList list = SwigTypeExtensions::ToSwigList(names);
    EXPECT_EQ(SwigTypeExtensions::ToList(list), names) << "lists keep their order";
}

TEST_F(ConversionTest, RecordsComeBackAsOwnedCopiesThatOutliveTheNativeMap)
{
    std::map<std::string, Variant> values;
    values.emplace("flag", Variant(true));
    // Two to the power of 40 does not fit in 32 bits, so a narrowing on the way would show.
    values.emplace("score", Variant(std::int64_t{1} << 40));
    std::map<std::string, Variant> copies;
    {
        // The native map ends with this scope, before the copies are read.
        VariantDict dict = SwigTypeExtensions::ToSwigDict(values);
        copies = SwigTypeExtensions::ToDictionary(dict);
    }
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(copies.at("flag").OwnsNativeObject());
    EXPECT_TRUE(copies.at("flag").BoolValue());
    EXPECT_EQ(copies.at("score").GetVariantType(), Variant::VariantType::TypeInt);
    EXPECT_EQ(copies.at("score").IntValue(), std::int64_t{1} << 40);
}

TEST_F(ConversionTest, FailingElementCopyEndsTheConversion)
{
    VariantDict dict;
    dict.Add("a", Variant());
    // Armed after Add, so the failing copy is the one ToDictionary makes. The error must come out
    // instead of a map lacking "a".
    FailNext("Zelk_new_Variant_6", RAVOVID_RAISE_OUT_OF_MEMORY, RAVOVID_FAIL_AFTER);
    EXPECT_THROW(SwigTypeExtensions::ToDictionary(dict), OutOfMemoryException);
}

} // namespace
} // namespace Zelk::test
