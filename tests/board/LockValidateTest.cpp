/*
 * Checks the verdict and message of Lock::Validate over a table of cases. Each case places some
 * balls in the fixture's level, fills a lock's record and hands it the level or null, then
 * validates. A lock without a key passes if its colour can be spawned, or if enough balls of that
 * colour already stand on the board.
 */
#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/objects/Lock.h"

namespace VurOzaCore::test
{
namespace
{

// Has to stay outside the level's spawn definitions, or the cases that depend on placed balls
// would pass without any.
constexpr int UNSPAWNED_COLOUR = 9;

struct ValidateCase
{
    const char* name;
    bool key;
    bool withLevel;
    bool spawnedColour;
    int placedBalls;
    bool valid;
    const char* message;
};

class LockValidate : public LevelObjectFixture, public ::testing::WithParamInterface<ValidateCase>
{};

TEST_P(LockValidate, AsksForWhatOpensIt)
{
    const ValidateCase& c = GetParam();
    // Taken from the level itself, so the spawnable cases hold whatever colours the fixture
    // defines.
    const int spawned = Level()->GetSpawnDefinitions()->Data().matchables.front().MatchIndex();
    const int colour = c.spawnedColour ? spawned : UNSPAWNED_COLOUR;
    for (int i = 0; i < c.placedBalls; ++i)
    {
        PlaceBall(colour, static_cast<float>(i), 0.0f);
    }
    // Never started: validation reads only the record and the level.
    engine::GameObject& object = Runtime().CreateGameObject("Lock");
    object.SetActive(false);
    auto& lock = object.AddComponent<Lock>();
    LockData data;
    data.matchIndex = colour;
    data.requiredAmount = 3;
    data.RequiresKey = c.key;
    lock.SetData(data);
    lock.SetLevel(c.withLevel ? Level() : nullptr);
    const Vantu::ValidationResult result = lock.Validate({});
    EXPECT_EQ(result.isValid, c.valid);
    EXPECT_EQ(result.message, c.message);
}

// KeyLock has neither level nor balls, so its pass shows that a key makes both irrelevant. The
// last two rows sit on either side of the required amount of 3: two placed balls fail, three pass.
INSTANTIATE_TEST_SUITE_P(Cases, LockValidate,
                         ::testing::Values(ValidateCase{"KeyLock", true, false, false, 0, true, ""},
                                           ValidateCase{"NoLevel", false, false, true, 0, false,
                                                        "VurOzaLevel instance not found for validation"},
                                           ValidateCase{"SpawnedColour", false, true, true, 0, true, ""},
                                           ValidateCase{"TooFewPlaced", false, true, false, 2, false,
                                                        "Couldn't find matchables to open lock"},
                                           ValidateCase{"EnoughPlaced", false, true, false, 3, true, ""}),
                         [](const ::testing::TestParamInfo<ValidateCase>& param) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace VurOzaCore::test
