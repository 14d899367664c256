/*
 * Checks how much experience a level needs under a list of bands, and how a delivered
 * configuration record takes the place of the built-in parameters. The band cases fill a bare
 * Parameters object through SetData. The delivery cases put JSON under the GameParameterData key
 * of the fixture's configSource and read the result through the shared parameters object.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"

namespace TamselMeta::test
{
namespace
{
using Parameters = TamselMeta::GameParameters;

// The result is a running total: every level from 1 to the asked one adds the XP of the last band
// starting at or below it. With bands {1, 50} and {5, 100}, level 7 gives 4 * 50 + 3 * 100 = 500;
// an empty list gives 0.
TEST(GameParametersTest, ExperienceBands)
{
    struct Case
    {
        std::vector<Parameters::PlayerXpThreshold> bands;
        int level;
        int required;
    };
    const std::vector<Parameters::PlayerXpThreshold> two = {{1, 50}, {5, 100}};
    const std::vector<Parameters::PlayerXpThreshold> one = {{1, 100}};
    for (const Case& c : {Case{two, 4, 200}, Case{two, 5, 300}, Case{two, 7, 500}, Case{one, 0, 0}, Case{one, 1, 100},
                          Case{one, 3, 300}, Case{{}, 3, 0}})
    {
        Parameters parameters;
        Parameters::GameParameterData data;
        data.playerXpThresholds = c.bands;
        parameters.SetData(data);
        EXPECT_EQ(parameters.GetPlayerXpRequiredForNextLevelUp(c.level), c.required) << c.level;
    }
    EXPECT_EQ(Parameters().GetPlayerXpRequiredForNextLevelUp(3), 0) << "no band list";
}

class GameParametersDeliveryTest : public EconomyFixture
{};

TEST_F(GameParametersDeliveryTest, ARecordLackingAMemberKeepsItsDefault)
{
    ASSERT_TRUE(InitAll());
    TamselMeta::AppConfigData config;
    config.GameConfigs["GameParameterData"] = nlohmann::json::parse(R"({"ID":"remote","extraMovesPrice":15})");
    configSource->Deliver(config);
    EXPECT_EQ(parameters->Data().ID, "remote");
    EXPECT_EQ(parameters->ExtraMovesPurchasePrice(), 15);
    EXPECT_EQ(parameters->SecondsToLifeRefill(), 1200);
    // The built-in LifeRefill product is gone, because a delivered record replaces the built-in
    // one whole instead of being merged into it.
    EXPECT_EQ(parameters->GetIngameProduct("LifeRefill"), nullptr);
    EXPECT_TRUE(parameters->AppConfigLoaded());

    configSource->Deliver({});
    EXPECT_EQ(parameters->Data().ID, "remote");
    EXPECT_TRUE(log->Contains("Vossel data doesn't contain GameParameterData.", engine::LogType::Warning));
}

TEST_F(GameParametersDeliveryTest, OnlyAFetchedConfigurationIsTakenAtInit)
{
    TamselMeta::AppConfigData config;
    config.GameConfigs["GameParameterData"] = nlohmann::json::parse(R"({"ID":"remote"})");
    configSource->data = config;
    for (bool fetched : {false, true})
    {
        // Without Reset, the second pass would start from an object that is already initialised.
        parameters->Reset();
        configSource->fetched = fetched;
        parameters->Init({});
        EXPECT_EQ(parameters->Data().ID == "remote", fetched);
    }
}

TEST_F(GameParametersDeliveryTest, ProductsByIdAndTheBuiltInRecord)
{
    const auto* refill = parameters->GetIngameProduct("LifeRefill");
    ASSERT_NE(refill, nullptr);
    EXPECT_EQ(refill->costAmount, 100);
    EXPECT_EQ(parameters->GetIngameProduct("Unknown"), nullptr);
    EXPECT_EQ(parameters->GetPlayerXpRequiredForNextLevelUp(1), 100);
    const nlohmann::json json = parameters->ConfigurableToJson();
    EXPECT_EQ(json.at("ingameProducts").at(0).at("itemType"), "Progress");
}

} // namespace
} // namespace TamselMeta::test
