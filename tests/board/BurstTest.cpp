/*
 * Checks the particle bursts of a level: a burst asked for by template appears once, lives for its
 * time and is counted. The tests find a burst by the name of its game object and take the play
 * count from the particle manager. A second test checks that the booster manager is wired to its
 * own form and blast templates.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/boosters/BoosterManager.h"
#include "board/services/ParticleManager.h"
#include "engine/render/ParticleSystem.h"

namespace VurOzaCore::test
{
namespace
{

/// Longer than the particles of any burst template live.
constexpr float BURST_SECONDS = 1.5f;

class BurstTest : public BoardFixture
{
protected:
    ParticleManager& Particles() { return *Level()->GetGameObject().GetComponent<ParticleManager>(); }
    // Counts only systems that still have particles, so a finished burst whose object remains does
    // not count. Each comparison adds 0 or 1.
    int LiveBursts(const std::string& name)
    {
        int count = 0;
        for (engine::ParticleSystem* system : Runtime().FindObjectsOfType<engine::ParticleSystem>())
        {
            count += system->GetGameObject().GetName() == name && system->GetParticleCount() > 0;
        }
        return count;
    }
};

TEST_F(BurstTest, ABurstPlaysOnceWhereItIsAskedForAndIsGoneAfterItsTime)
{
    struct Case
    {
        const char* burst;
    };
    for (const Case& c : {Case{"PopRED"}, Case{"BoosterBlast"}, Case{"BoosterForm"}})
    {
        SCOPED_TRACE(c.burst);
        const engine::Template* burst =
            Runtime().GetTemplates().Find(std::string(BoardContent::BURST_PREFIX) + c.burst);
        // The template's name is read next, so a failed lookup has to end the test here.
        ASSERT_NE(burst, nullptr);
        // The level's pre-warm may have played it already.
        const int before =
            Particles().EmittedBursts().contains(burst->name) ? Particles().EmittedBursts().at(burst->name) : 0;
        Particles().EmitParticles(burst, {1.0f, 2.0f, 0.0f});
        Step();
        // The playing object carries the short name, such as PopRED, while the template name has
        // BURST_PREFIX in front.
        EXPECT_EQ(LiveBursts(c.burst), 1);
        Runtime().RunFor(BURST_SECONDS + 0.1f, FRAME);
        EXPECT_EQ(LiveBursts(c.burst), 0);
        // Compared with the count from before, as the total also includes earlier plays. A burst
        // that played twice would give before + 2.
        EXPECT_EQ(Particles().EmittedBursts().at(burst->name), before + 1);
    }
}

// Pointers are tested before the names are read. The names tell the two templates apart, so
// swapping them would fail.
TEST_F(BurstTest, BoostersFormAndBlastWithTheirOwnBursts)
{
    const BoosterManager* boosters = Level()->GetGameObject().GetComponent<BoosterManager>();
    ASSERT_NE(boosters, nullptr);
    ASSERT_NE(boosters->formParticles, nullptr);
    ASSERT_NE(boosters->triggerParticles, nullptr);
    EXPECT_EQ(boosters->formParticles->name, std::string(BoardContent::BURST_PREFIX) + "BoosterForm");
    EXPECT_EQ(boosters->triggerParticles->name, std::string(BoardContent::BURST_PREFIX) + "BoosterBlast");
}

} // namespace
} // namespace VurOzaCore::test
