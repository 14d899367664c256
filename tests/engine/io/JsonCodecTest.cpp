/*
 * Checks a codec that reads and writes C++ records as JSON in two dialects, and a parser that
 * refuses text nested too deep. Records and enumerations are described once, by JsonFields and
 * JsonEnumNames overloads taking a JsonTag, and both dialects work from that description:
 * NamedJson writes the JSON names and enumeration names, PlainJson the declared names and numbers.
 * Most codec tests start from Sample or a default Bundle and compare whole objects, so a member
 * that is lost or wrongly changed shows up. Failures are told through the result and an error
 * string that names the path.
 */
#include <array>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/io/JsonCodec.h"

namespace engine::test
{

// The values have gaps so that a position cannot pass for a value: Lives is the second entry, but
// its number is 3.
enum class ItemType
{
    Coins = 0,
    Lives = 3,
    Booster = 7,
};

// Found by argument-dependent lookup through the tag's template argument, so the overload has to
// stay in the namespace of the enumeration.
constexpr auto JsonEnumNames(engine::JsonTag<ItemType>)
{
    using N = engine::JsonEnumName<ItemType>;
    return std::array{N{ItemType::Coins, "Coins"}, N{ItemType::Lives, "Lives"}, N{ItemType::Booster, "Booster"}};
}

struct Amount
{
    ItemType type = ItemType::Coins;
    int amount = 0;

    bool operator==(const Amount&) const = default;
};

// With three arguments, JsonMember takes the plain dialect's name, the named dialect's name and
// the member pointer, so type is "m_type" in one and "type" in the other.
constexpr auto JsonFields(engine::JsonTag<Amount>)
{
    return std::tuple{engine::JsonMember("m_type", "type", &Amount::type),
                      engine::JsonMember("m_amount", "amount", &Amount::amount)};
}

// The defaults "none" and 0.5 differ from an empty string and zero, so a test can tell a member
// left alone from one that was cleared.
struct Bundle
{
    std::string id = "none";
    Amount price;
    std::vector<Amount> items;
    // An empty optional is left out when written, and a null empties it when read.
    std::optional<std::int64_t> lastOperationId;
    // JSON object keys are strings, so an enumeration key is written as "Lives" in the named
    // dialect and as "3" in the plain one.
    std::map<ItemType, int> counts;
    // vector<bool> hands out proxies rather than bool references, so it needs reading and writing
    // that does not rely on references to its elements.
    std::vector<bool> flags;
    double ratio = 0.5;

    bool operator==(const Bundle&) const = default;
};

// The two-argument form uses one name for both dialects; only items differs here, as "m_items" and
// "itemBundles".
constexpr auto JsonFields(engine::JsonTag<Bundle>)
{
    return std::tuple{engine::JsonMember("id", &Bundle::id),
                      engine::JsonMember("price", &Bundle::price),
                      engine::JsonMember("m_items", "itemBundles", &Bundle::items),
                      engine::JsonMember("lastOperationId", &Bundle::lastOperationId),
                      engine::JsonMember("counts", &Bundle::counts),
                      engine::JsonMember("flags", &Bundle::flags),
                      engine::JsonMember("ratio", &Bundle::ratio)};
}

struct Screen
{
    struct Settings
    {
        bool muted = false;

        // A friend defined inside the class is visible only to argument-dependent lookup, which
        // reaches it because Settings is the tag's template argument.
        friend constexpr auto JsonFields(engine::JsonTag<Settings>)
        {
            return std::tuple{engine::JsonMember("MusicMuted", &Settings::muted)};
        }
    };
};

} // namespace engine::test

namespace
{
using engine::NamedJson;
using engine::PlainJson;
using engine::test::Amount;
using engine::test::Bundle;
using engine::test::ItemType;
using nlohmann::json;

// Each member differs from that of a fresh Bundle, so one that is skipped in writing or reading
// breaks the comparison.
Bundle Sample()
{
    Bundle bundle;
    bundle.id = "starter";
    bundle.price = {ItemType::Coins, 900};
    bundle.items = {{ItemType::Lives, 5}, {ItemType::Booster, 2}};
    bundle.lastOperationId = 9007199254740993; // beyond a double's exact range
    bundle.counts = {{ItemType::Lives, 1}, {ItemType::Booster, 4}};
    bundle.flags = {true, false};
    bundle.ratio = 0.25;
    return bundle;
}

TEST(JsonCodecTest, NamedDialectUsesJsonNamesAndEnumerationNames)
{
    // Both sides are compared as parsed values, so member order and spacing do not matter.
    EXPECT_EQ(NamedJson::ToJson(Sample()), json::parse(R"({
        "id": "starter", "price": {"type": "Coins", "amount": 900},
        "itemBundles": [{"type": "Lives", "amount": 5}, {"type": "Booster", "amount": 2}],
        "lastOperationId": 9007199254740993, "counts": {"Lives": 1, "Booster": 4},
        "flags": [true, false], "ratio": 0.25})"));
}

TEST(JsonCodecTest, PlainDialectUsesDeclaredNamesAndEnumerationNumbers)
{
    EXPECT_EQ(PlainJson::ToJson(Sample()), json::parse(R"({
        "id": "starter", "price": {"m_type": 0, "m_amount": 900},
        "m_items": [{"m_type": 3, "m_amount": 5}, {"m_type": 7, "m_amount": 2}],
        "lastOperationId": 9007199254740993, "counts": {"3": 1, "7": 4},
        "flags": [true, false], "ratio": 0.25})"));
}

TEST(JsonCodecTest, BothDialectsRoundTrip)
{
    Bundle empty;
    empty.lastOperationId.reset();
    for (const Bundle& bundle : {Sample(), empty})
    {
        EXPECT_EQ(NamedJson::FromText<Bundle>(NamedJson::ToText(bundle)), bundle);
        EXPECT_EQ(PlainJson::FromText<Bundle>(PlainJson::ToText(bundle, 2)), bundle);
        EXPECT_EQ(NamedJson::FromText<std::vector<Bundle>>(NamedJson::ToText(std::vector{bundle, bundle})),
                  (std::vector{bundle, bundle}));
    }
    EXPECT_FALSE(NamedJson::ToJson(Bundle{}).contains("lastOperationId")) << "empty optionals are left out";
}

TEST(JsonCodecTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored)
{
    // The single item has no "type", so it keeps the default of a fresh Amount, Coins, beside the
    // amount 3 that was read.
    const std::optional<Bundle> named =
        NamedJson::FromText<Bundle>(R"({"itemBundles": [{"amount": 3}], "ratio": null, "extra": {"x": 1}})");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->id, "none");
    EXPECT_EQ(named->ratio, 0.5) << "null keeps the default";
    EXPECT_EQ(named->items, (std::vector<Amount>{{ItemType::Coins, 3}}));

    // FromText starts from a default object, whereas FromTextInto starts from the caller's:
    // members absent from this text keep Sample's values rather than the defaults.
    Bundle target = Sample();
    ASSERT_TRUE(PlainJson::FromTextInto(R"({"id": "changed", "lastOperationId": null})", target));
    Bundle expected = Sample();
    expected.id = "changed";
    expected.lastOperationId.reset();
    EXPECT_EQ(target, expected) << "only the members present change; null empties an optional";
}

TEST(JsonCodecTest, NamedEnumerationsReadByNameIgnoringCaseOrByNumber)
{
    for (const char* text : {R"({"type": "Booster"})", R"({"type": "booster"})", R"({"type": 7})"})
    {
        EXPECT_EQ(NamedJson::FromText<Amount>(text)->type, ItemType::Booster) << text;
    }
    // A value without a name travels as its number.
    const Amount odd{static_cast<ItemType>(42), 1};
    // Casting 42 is well defined because a scoped enumeration has int as its fixed underlying
    // type. Having no name, the value is also accepted back as a number.
    EXPECT_EQ(NamedJson::ToJson(odd)["type"], 42);
    EXPECT_EQ(NamedJson::FromJson<Amount>(NamedJson::ToJson(odd)), odd);
}

TEST(JsonCodecTest, FailuresNameThePathAndLeaveTheTargetUnchanged)
{
    // The error is a substring to look for, so the parser's own wording around "parse" may vary.
    struct Case
    {
        engine::JsonDialect dialect;
        const char* text;
        const char* error;
    };
    // Paths join members with dots, array positions as [1] and map keys as ["Gems"]. The valid {}
    // before the bad item shows that the index is counted: the error must name item 1. 2147483648
    // is one above the largest int, and 1.5 has a fraction, so neither fits.
    const Case cases[] = {
        {engine::JsonDialect::Named, "", "parse"},
        {engine::JsonDialect::Named, R"({"id": "x")", "parse"},
        {engine::JsonDialect::Named, "[]", "expected an object"},
        {engine::JsonDialect::Named, R"({"id": 5})", "id: expected a string"},
        {engine::JsonDialect::Named, R"({"itemBundles": [{}, {"amount": "5"}]})",
         "itemBundles[1].amount: expected an integer"},
        {engine::JsonDialect::Named, R"({"itemBundles": [{"type": "Gems"}]})",
         "itemBundles[0].type: unknown enumeration name \"Gems\""},
        {engine::JsonDialect::Named, R"({"price": {"amount": 2147483648}})", "price.amount: integer out of range"},
        {engine::JsonDialect::Named, R"({"price": {"amount": 1.5}})", "price.amount: integer out of range"},
        {engine::JsonDialect::Named, R"({"counts": {"Gems": 1}})", "counts[\"Gems\"]: unknown enumeration name"},
        {engine::JsonDialect::Named, R"({"flags": [1]})", "flags[0]: expected a boolean"},
        {engine::JsonDialect::Plain, R"({"m_items": [{"m_type": "Lives"}]})",
         "m_items[0].m_type: expected an enumeration number"},
        {engine::JsonDialect::Plain, R"({"m_items": {}})", "m_items: expected an array"},
    };
    for (const Case& c : cases)
    {
        // Several cases hold something readable before the fault, such as the first item, so the
        // equality check below fails if a partial result reaches the target.
        Bundle target = Sample();
        std::string error;
        const bool read = c.dialect == engine::JsonDialect::Named ? NamedJson::FromTextInto(c.text, target, &error)
                                                                  : PlainJson::FromTextInto(c.text, target, &error);
        EXPECT_FALSE(read) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(target, Sample()) << c.text;
    }
}

TEST(JsonCodecTest, WholeFloatsReadAsIntegers)
{
    // The parser holds 5.0 as a floating-point number, and it is accepted because its fraction is
    // zero, unlike the 1.5 refused above.
    EXPECT_EQ(NamedJson::FromText<Amount>(R"({"amount": 5.0})")->amount, 5);
    using Counts = std::map<std::string, std::int64_t>;
    EXPECT_EQ(PlainJson::FromText<Counts>(R"({"a": -3})"), (Counts{{"a", -3}}));
}

TEST(JsonCodecTest, NestedRecordsMayDeclareTheirMembersAsHiddenFriends)
{
    using Settings = engine::test::Screen::Settings;
    EXPECT_EQ(PlainJson::ToText(Settings{true}), R"({"MusicMuted":true})");
    EXPECT_TRUE(PlainJson::FromText<Settings>(R"({"MusicMuted":true})")->muted);
}

TEST(JsonTest, DumpReplacesBadUtf8AndParseAnswersFailures)
{
    // The byte FF cannot occur in UTF-8, and nlohmann's dump throws on it by default. Here it
    // becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(engine::Json::Dump(json("a\xff")), "\"a\xEF\xBF\xBD\"");
    std::string error;
    EXPECT_FALSE(engine::Json::Parse("{", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(engine::Json::Parse(R"({"a": [1]})"), json::parse(R"({"a": [1]})"));
}

// Nested(2, '[', ']') gives "[[]]". With braces and "a":1 inside it gives {{"a":1}}, which is not
// valid JSON, so the refusal has to come from counting depth before the syntax is judged.
std::string Nested(std::size_t depth, char open, char close, std::string_view inside = "")
{
    return std::string(depth, open) + std::string(inside) + std::string(depth, close);
}

TEST(JsonTest, NestingUpToTheLimitParsesAndDeeperIsRefused)
{
    const std::size_t limit = engine::Json::MAX_DEPTH;
    // The string case holds 65 brackets around an escaped quote, so a depth scan that misreads
    // escapes would leave the string early and count them. The last case is never closed, yet it
    // must be reported as too deep and not just as a syntax error.
    const struct
    {
        const char* name;
        std::string text;
        bool parses;
    } cases[] = {
        {"arrays at the limit", Nested(limit, '[', ']'), true},
        {"arrays one past", Nested(limit + 1, '[', ']'), false},
        {"objects one past", Nested(limit + 1, '{', '}', R"("a":1)"), false},
        {"brackets inside strings do not count", "[" + json(Nested(limit + 1, '[', ']', "\\\"")).dump() + "]", true},
        {"one past and left open", std::string(limit + 1, '['), false},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case keeps an earlier refusal's message from satisfying this one.
        engine::test::LogCapture log;
        std::string error;
        EXPECT_EQ(engine::Json::Parse(c.text, &error).has_value(), c.parses) << c.name;
        EXPECT_EQ(log.Contains("nested deeper than 64 levels", engine::LogType::Error), !c.parses) << c.name;
    }
}

TEST(JsonTest, EveryReaderRefusesADocumentNested100000Deep)
{
    // At this depth a reader that recurses once per level could exhaust the stack, so the refusal
    // must come before such recursion.
    const std::string arrays = Nested(100000, '[', ']');
    const std::string inItems = R"({"itemBundles": )" + arrays + "}";
    // The nested value sits where a string belongs, and the expected error is still the depth, not
    // the type mismatch.
    const std::string inMember = R"({"id": )" + Nested(100000, '{', '}', R"("a":1)") + "}";
    const struct
    {
        const char* name;
        std::function<bool(std::string*)> read;
    } readers[] = {
        {"Json::Parse", [&](std::string* error) { return engine::Json::Parse(arrays, error).has_value(); }},
        {"FromText", [&](std::string* error) { return NamedJson::FromText<Bundle>(inItems, error).has_value(); }},
        {"FromTextInto",
         [&](std::string* error) {
             // Answers true if the read succeeded or the bundle changed, so the one EXPECT_FALSE
             // below covers both.
             Bundle bundle = Sample();
             const bool read = PlainJson::FromTextInto(inMember, bundle, error);
             return read || !(bundle == Sample());
         }},
        {"FromText of a document",
         [&](std::string* error) { return PlainJson::FromText<json>(arrays, error).has_value(); }},
    };
    for (const auto& reader : readers)
    {
        engine::test::LogCapture log;
        std::string error;
        EXPECT_FALSE(reader.read(&error)) << reader.name;
        EXPECT_EQ(error, "JSON nested deeper than 64 levels") << reader.name;
        EXPECT_TRUE(log.Contains("[Json] Refused a document", engine::LogType::Error)) << reader.name;
    }
}

} // namespace
