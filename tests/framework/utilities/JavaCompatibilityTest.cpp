/*
 * Covers helpers that give C++ code the behavior of Java's library calls: parsing, enum lookup,
 * time differences, absolute values and collection copies. Most tests aim at the edges, such as
 * the ends of the integer ranges, truncation, malformed text and null pointers. Two classes named
 * JavaCompatibility take part, one in TamselWorld and one in Vantu, and their list conversions
 * return different types.
 */
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/utilities/JavaCompatibility.h"

namespace
{

using TamselWorld::JavaCompatibility;
using Vantu::DateTime;
using Vantu::DateTimeTicks;

// The values leave gaps, so a number such as "2" can be well formed and still match no member.
enum class Fruit
{
    Apple = 1,
    Pear = 4,
};

// C++ cannot list an enum's names at run time, so the lookup is given this table of names and
// values.
constexpr std::array<TamselWorld::EnumMember<Fruit>, 2> FRUITS{{{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}}};

TEST(JavaCompatibility, StringToEnumByNameOrValue)
{
    EXPECT_EQ(JavaCompatibility::StringToEnum<Fruit>(FRUITS, "Pear"), Fruit::Pear);
    EXPECT_EQ(JavaCompatibility::StringToEnum<Fruit>(FRUITS, "1"), Fruit::Apple);
    // In turn: wrong case, empty text, a number between the members, and an unknown name.
    for (const char* bad : {"pear", "", "2", "Plum"})
    {
        EXPECT_THROW(JavaCompatibility::StringToEnum<Fruit>(FRUITS, bad), std::invalid_argument) << bad;
    }
}

struct ParseCase
{
    const char* text;
    int32_t expected;
};

class JavaCompatibilityParseInt : public testing::TestWithParam<ParseCase>
{};

TEST_P(JavaCompatibilityParseInt, Parses)
{
    EXPECT_EQ(JavaCompatibility::ParseInt(GetParam().text), GetParam().expected);
}

// Surrounding blanks and a leading plus are accepted, and both ends of the 32-bit range must parse
// without overflow.
INSTANTIATE_TEST_SUITE_P(Valid, JavaCompatibilityParseInt,
                         testing::Values(ParseCase{"42", 42}, ParseCase{" -7\t", -7}, ParseCase{"+3", 3},
                                         ParseCase{"2147483647", INT_MAX}, ParseCase{"-2147483648", INT_MIN}));

TEST(JavaCompatibility, ParseIntRejectsMalformedAndOutOfRange)
{
    for (const char* bad : {"", "  ", "1.5", "12a", "+-1", "+", "1 2"})
    {
        EXPECT_THROW(JavaCompatibility::ParseInt(bad), std::invalid_argument) << bad;
    }
    // One above INT_MAX. The text is a proper number, so it is reported as out of range, not as
    // malformed.
    EXPECT_THROW(JavaCompatibility::ParseInt("2147483648"), std::out_of_range);
}

TEST(JavaCompatibility, TimeDifferencesTruncateTowardZero)
{
    const DateTime a{DateTimeTicks{1'000'000'000}};
    // A second has 10,000,000 ticks, so 909,000,000 ticks are 90.9 seconds, cut to 90.
    EXPECT_EQ(JavaCompatibility::TimeDifferenceSeconds(a, a + DateTimeTicks{909'000'000}), 90);
    const DateTime before = a - std::chrono::seconds{7};
    EXPECT_EQ(JavaCompatibility::TimeDifferenceSeconds(a, before), -7);
    // The result is the second time minus the first. Minus 7 seconds is a fraction of a minute and
    // gives 0, where rounding down would give -1; likewise -119 seconds gives -1, not -2.
    EXPECT_EQ(JavaCompatibility::TimeDifferenceMinutes(a, before), 0);
    EXPECT_EQ(JavaCompatibility::TimeDifferenceMinutes(a, a - std::chrono::seconds{119}), -1);
}

TEST(JavaCompatibility, TimeDifferenceSaturatesBeyond32Bits)
{
    const DateTime a{};
    // A hundred years of 365 days are 3,153,600,000 seconds, more than INT_MAX at 2,147,483,647.
    // The result stops at the limit instead of wrapping to the opposite sign.
    EXPECT_EQ(JavaCompatibility::TimeDifferenceSeconds(a, a + std::chrono::hours{24 * 365 * 100}), INT_MAX);
    EXPECT_EQ(JavaCompatibility::TimeDifferenceSeconds(a + std::chrono::hours{24 * 365 * 100}, a), INT_MIN);
}

TEST(JavaCompatibility, AbsWrapsAtTheMostNegativeValue)
{
    // The positive counterpart, 2^31, does not fit in 32 bits, so the value stays negative as in
    // Java. Callers cannot count on a result of zero or more.
    EXPECT_EQ(JavaCompatibility::Abs(INT32_MIN), INT32_MIN);
    EXPECT_EQ(JavaCompatibility::Abs(INT64_MIN), INT64_MIN);
    EXPECT_EQ(JavaCompatibility::Abs(-5), 5);
    EXPECT_EQ(JavaCompatibility::Abs(int64_t{-5}), 5);
}

TEST(JavaCompatibility, TextHelpers)
{
    EXPECT_TRUE(JavaCompatibility::IsEmpty(""));
    EXPECT_FALSE(JavaCompatibility::IsEmpty(" "));
    EXPECT_EQ(JavaCompatibility::StringToBytesUTF8("\xC3\xA9"), (std::vector<uint8_t>{0xC3, 0xA9}));
}

TEST(JavaCompatibility, ListConversionsCopyInOrder)
{
    const std::array<int32_t, 3> ints{3, 1, 2};
    TamselWorld::GenericList<int32_t> list = JavaCompatibility::ListFromPrimitiveArray(ints);
    EXPECT_EQ(list.List(), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_GE(list.List().capacity(), 3u);
    EXPECT_EQ(JavaCompatibility::ToIntArray(list), (std::vector<int32_t>{3, 1, 2}));

    const std::array<int64_t, 1> longs{INT64_MAX};
    EXPECT_EQ(JavaCompatibility::ListFromPrimitiveArray(longs).List(), (std::vector<int64_t>{INT64_MAX}));
    // The Vantu version returns a plain vector, while the TamselWorld one above wraps it in a
    // GenericList.
    EXPECT_EQ(Vantu::JavaCompatibility::ListFromPrimitiveArray(longs), (std::vector<int64_t>{INT64_MAX}));

    std::vector<int32_t> array{1};
    // Comparing addresses shows that the same vector comes back, so changes through the result
    // reach the argument.
    EXPECT_EQ(&JavaCompatibility::ToGenericIntArray(array), &array);
}

TEST(JavaCompatibility, CopyDictionaryIsShallowAndIndependent)
{
    std::map<std::string, std::shared_ptr<int>> source{{"a", std::make_shared<int>(1)}};
    auto copy = JavaCompatibility::CopyDictionary(source);
    copy["b"] = nullptr;
    EXPECT_EQ(source.size(), 1u);
    // Compares the pointers, not the integers: the copy has its own entries but shares the objects
    // they point to.
    EXPECT_EQ(copy["a"], source["a"]);
    EXPECT_TRUE(JavaCompatibility::CopyDictionary(std::map<int, int>{}).empty());
}

// The virtual destructor makes the type polymorphic, which a run-time type check through a base
// pointer needs.
struct Base
{
    virtual ~Base() = default;
};
struct Derived : Base
{};

TEST(JavaCompatibility, InstanceOfAndArrayContains)
{
    Derived derived;
    Base base;
    EXPECT_TRUE((JavaCompatibility::IsInstanceOf<Derived>(static_cast<Base*>(&derived))));
    EXPECT_FALSE((JavaCompatibility::IsInstanceOf<Derived>(&base)));
    // As with Java's instanceof, a null pointer is an instance of nothing, even of its own
    // declared type.
    EXPECT_FALSE((JavaCompatibility::IsInstanceOf<Base>(static_cast<Base*>(nullptr))));

    const std::array<std::string, 2> names{"x", "y"};
    EXPECT_TRUE(Vantu::JavaCompatibility::ArrayContains<std::string>(names, "y"));
    EXPECT_FALSE(Vantu::JavaCompatibility::ArrayContains<std::string>(names, "z"));
}

} // namespace
