/*
 * Checks how a locale is chosen, how slash-separated keys are resolved with English as the
 * fallback, how arguments are filled in and how labels follow the active table. Tests that look up
 * text call Start first: it bundles the two JSON tables, wires a Localizer to a bundle manager and
 * initialises it for a given device locale. After that the lookups go through static Localizer
 * calls, and missing keys are observed both in the returned text and in the captured log. The
 * locale-mapping and font tests call static functions directly and need no such setup.
 */
#include "UIFixture.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/ui/localisation/FallbackFontText.h"
#include "framework/ui/localisation/LocalizedText.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "framework/ui/localisation/Localizer.h"

namespace Vantu::test
{
namespace
{

using Vantu::UI::Localizer;

// MENU, Popup/Count and OnlyEnglish have no German counterpart, so a German lookup of them has to
// fall back. Empty is blank in both tables, so neither can supply a text for it.
constexpr const char* ENGLISH = R"({"name":"English","timestamp":"2024-01-01","strings":{
    "MENU":"menu text","PLAY":"Play","Popup":{"Title":"Hello","Count":"You have {count} lives"},
    "OnlyEnglish":"english only","Empty":""}})";
constexpr const char* GERMAN =
    R"({"name":"Deutsch","strings":{"PLAY":"Spielen","Popup":{"Title":"Hallo"},"Empty":""}})";

class LocalizerTest : public UIFixture
{
protected:
    // The tables, the locale list and the device source are in place before Init, because callers
    // read the active locale as soon as this returns, with no frame in between. Passing nullopt
    // plays a device that reports no locale and leaves English active.
    Localizer& Start(std::optional<Localizer::Locale> device)
    {
        BuildBundles({{"localization", {}, {}}}, {{"localization", {{"en-EN", ENGLISH}, {"de-DE", GERMAN}}}});
        auto& manager = Runtime().GetAssets().Create<Vantu::AssetBundleManager>("AssetBundleManager");
        auto& localizer = Runtime().GetAssets().Create<Localizer>("Localizer");
        localizer.m_localizations = {{{"en", "EN"}, "Localization/en-EN", ""},
                                     {{"de", "DE"}, "Localization/de-DE", ""}};
        localizer.m_gameLocales = {"en-EN", "de-DE"};
        // Captured by value, since the localizer keeps this function after the parameter is gone.
        localizer.deviceLocaleSource = [device] { return device; };
        manager.Localizer = &localizer;
        manager.Init({});
        return localizer;
    }

    // Compares the whole message, so a warning about Popup/Title would not count for Popup. The
    // bool adds 0 or 1 per captured line.
    int WarningsFor(const std::string& key) const
    {
        int count = 0;
        for (const auto& [message, type] : m_log.Lines())
        {
            count += type == engine::LogType::Warning && message == "LOCALIZATION KEY MISSING OR EMPTY: " + key;
        }
        return count;
    }
};

TEST(LocaleDetectionTest, DeviceLocalesMapToTheGamesLocaleIds)
{
    const std::vector<std::string> variants = {"MX", "AR"};
    struct Case
    {
        std::optional<Localizer::Locale> device;
        // Null means no variant list is given. With the list, es and MX map to es-419; without it
        // the same device gets es-ES.
        const std::vector<std::string>* variants;
        const char* expected;
    };
    // For Portuguese the country decides: BR has its own id while PT goes to English. German
    // ignores it, so AT still gives de-DE. An empty language goes to English even when the country
    // is known.
    for (const Case& c :
         {Case{Localizer::Locale{"pt", "PT"}, nullptr, "en-EN"}, Case{Localizer::Locale{"pt", "BR"}, nullptr, "pt-BR"},
          Case{Localizer::Locale{"zh", "CN"}, nullptr, "zh-CN"},
          Case{Localizer::Locale{"es", "MX"}, &variants, "es-419"},
          Case{Localizer::Locale{"es", "MX"}, nullptr, "es-ES"}, Case{Localizer::Locale{"de", "AT"}, nullptr, "de-DE"},
          Case{Localizer::Locale{"xx", "YY"}, nullptr, "en-EN"}, Case{Localizer::Locale{"", "DE"}, nullptr, "en-EN"},
          Case{std::nullopt, nullptr, "en-EN"}})
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Localizer::LocaleIdFor(c.device, c.variants), c.expected);
    }
}

TEST_F(LocalizerTest, TheDeviceLocaleIsActiveAndMissingKeysFallBackToEnglish)
{
    Localizer& localizer = Start(Localizer::Locale{"de", "DE"});
    EXPECT_EQ(localizer.CurrentLocale(), "de-DE");
    EXPECT_EQ(Localizer::Localize("Popup/Title"), "Hallo");
    EXPECT_EQ(Localizer::Localize("OnlyEnglish"), "english only");
    // The German table misses and warns once, then English answers.
    EXPECT_EQ(WarningsFor("OnlyEnglish"), 1);
    // Asks the active table alone, so a text that Localize finds through the fallback still counts
    // as absent here.
    EXPECT_FALSE(Localizer::HasLocalization("OnlyEnglish"));
    EXPECT_TRUE(Localizer::HasLocalization("PLAY"));

    // Missing or empty everywhere: one warning per table tried, then the empty text.
    EXPECT_EQ(Localizer::Localize("Empty"), "");
    EXPECT_EQ(WarningsFor("Empty"), 2);
    // Popup names a group rather than a text, which resolves to the empty string.
    EXPECT_EQ(Localizer::Localize("Popup"), "");
}

TEST_F(LocalizerTest, ADetectedLocaleWithoutATableFallsBackToEnglish)
{
    Localizer& localizer = Start(Localizer::Locale{"zh", "CN"});
    EXPECT_EQ(localizer.CurrentLocale(), "en-EN");
    EXPECT_TRUE(m_log.Contains("No localization for zh-CN, switching to en-EN", engine::LogType::Log));
    // The step starts from en-EN, the locale actually in use, and not from the zh-CN that was
    // detected, so it lands on the second locale set in Start.
    localizer.NextLocale();
    EXPECT_EQ(localizer.ActiveLocaleId(), "de-DE");
}

TEST_F(LocalizerTest, KeysWalkTheGroupsAndStepOverTextsOnTheWay)
{
    Start(std::nullopt);
    struct Case
    {
        const char* key;
        const char* expected;
    };
    // MENU holds a text, not a group, so MENU/PLAY steps over it and finds PLAY at the same level.
    // Matching is case-sensitive, hence the empty result for popup/title.
    for (const Case& c : {Case{"PLAY", "Play"}, Case{"MENU/PLAY", "Play"}, Case{"Popup/Title", "Hello"},
                          Case{"Popup", ""}, Case{"popup/title", ""}, Case{"Popup/Missing", ""}})
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Localizer::Localize(c.key), c.expected);
    }
}

TEST_F(LocalizerTest, ArgumentsInBracesAreReplacedAndUnknownPlaceholdersStay)
{
    Start(std::nullopt);
    EXPECT_EQ(Localizer::Localize("Popup/Count", {{"count", "3"}}), "You have 3 lives");
    EXPECT_EQ(Localizer::Localize("Popup/Count", {{"other", "3"}}), "You have {count} lives");
    // Arguments are applied one after the other to the whole text: {a} turns "{a}{b}" into
    // "{b}{b}", then {b} turns that into "xx". Inserted text can therefore be replaced again by a
    // later argument.
    const Localizer::LocaleParameters chained{"{a}{b}", {}};
    EXPECT_EQ(chained.InsertArguments({{"a", "{b}"}, {"b", "x"}}), "xx");
}

TEST_F(LocalizerTest, LabelsShowTheTranslationAndFollowTheActiveTable)
{
    Localizer& localizer = Start(std::nullopt);
    engine::GameObject& object = Runtime().CreateGameObject("Label");
    auto& label = object.AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    // The first of two equal names wins, which is why the label reads 1 and not 2.
    label.SetArguments({{"count", "1"}, {"count", "2"}});
    label.SetText("Popup/Count");
    EXPECT_EQ(label.GetText(), "You have 1 lives");
    EXPECT_TRUE(m_log.Contains("Duplicate argument name: count", engine::LogType::Warning));
    EXPECT_FALSE(label.GetRaycastTarget());

    label.SetArgument("count", 5);
    EXPECT_EQ(label.GetText(), "You have 5 lives");
    // SetArgument changes names that are already there; it does not add a new one.
    label.SetArgument("missing", 1);
    EXPECT_TRUE(m_log.Contains("LocalizedText: Invalid argument name: missing", engine::LogType::Error));

    auto& plain = Runtime().CreateGameObject("Plain").AddComponent<Vantu::UI::LocalizedText>();
    plain.SetText("PLAY");
    // The switch alone refreshes the label, without another SetText.
    localizer.SetActiveLocalization("de-DE");
    EXPECT_EQ(plain.GetText(), "Spielen");

    // The same key again resolves nothing: a missing key warns only once.
    plain.SetText("Nowhere");
    plain.SetText("Nowhere");
    // Two warnings from the first SetText: one for the German table, one for English.
    EXPECT_EQ(WarningsFor("Nowhere"), 2);
    plain.SetText("");
    EXPECT_EQ(plain.GetKey(), "");
    EXPECT_EQ(plain.GetText(), "");
}

// The first two strings hold neighbouring code points on either side of the limit, so a comparison
// that is off by one fails here.
TEST(FallbackFontTextTest, CharactersFromU0180OnNeedTheSystemFont)
{
    EXPECT_FALSE(Vantu::FallbackFontText::NeedsSystemFont("Latin \xC5\xBF")); // U+017F
    EXPECT_TRUE(Vantu::FallbackFontText::NeedsSystemFont("\xC6\x80"));        // U+0180
    EXPECT_TRUE(Vantu::FallbackFontText::NeedsSystemFont("\xE3\x81\x82"));    // a kana
}

} // namespace
} // namespace Vantu::test
