/*
 * Checks how a hummingbird and the shell component on the same object share hits: a neighbouring
 * match goes through the shell, which wakes the bird if the colour fits, while a blast has to
 * reach the bird itself. A helper places the bird, sets up the shell and runs one frame before a
 * test asks the shell for its bird. Outcomes are read from the bird's activation, the level's
 * count of active birds, the recorded sounds and the destroyed events.
 */
#include <functional>

#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/birds/DestroyableHummingbird.h"
#include "board/birds/HummingBird.h"
#include "engine/render/Camera.h"

namespace VurOzaCore::test
{
namespace
{

/// A placed hummingbird given a shell, alone on screen.
class DestroyableHummingbirdTest : public LevelObjectFixture
{
protected:
    DestroyableHummingbird& PlaceShelledBird(bool destroyedByMatch, int colour)
    {
        const engine::Vector3 centre = engine::Camera::GetMain(Runtime())->GetTransform().GetPosition();
        engine::GameObject& object = PlaceBare(TemplateGuids::HUMMINGBIRD, centre.x, centre.y - 2.0f);
        auto& shell = *object.GetComponent<DestroyableHummingbird>(); // the template's
        // Both settings go in before the first frame, so the shell has them when it starts.
        shell.SetDestroyedByMatch(destroyedByMatch);
        shell.SetMatchIndex(colour);
        Step(); // the first frame of both
        return shell;
    }
    int Active() const { return Level()->hummingBirdsActive->CurrentValue(); }
};

TEST_F(DestroyableHummingbirdTest, ANeighbouringMatchWakesTheBirdOnlyInTheShellsColour)
{
    struct Case
    {
        bool destroyedByMatch;
        int shellColour;
        int matchColour;
        bool wakes;
    };
    // A shell colour of -1 takes any match colour, but needs the flag: {true, -1, 4} wakes the
    // bird and {false, -1, 4} does not. Without the flag even an equal colour, 2 against 2, leaves
    // it asleep.
    const Case cases[] = {
        {true, 2, 1, false}, {true, 2, 2, true}, {true, -1, 4, true}, {false, -1, 4, false}, {false, 2, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flag " << c.destroyedByMatch << " shell " << c.shellColour << " match "
                                        << c.matchColour);
        DestroyableHummingbird& shell = PlaceShelledBird(c.destroyedByMatch, c.shellColour);
        ASSERT_NE(shell.Bird(), nullptr);
        shell.OnMatchInNeighbor(c.matchColour);
        EXPECT_EQ(shell.Bird()->IsActivated(), c.wakes);
        EXPECT_FALSE(shell.IsDestroyed()); // the shell goes with the bird, not on its own
        // The object goes at once and the count is put back by hand, so no case inherits a bird or
        // an active count from the one before.
        Runtime().DestroyImmediate(&shell.GetGameObject());
        Level()->hummingBirdsActive->SetCurrentValue(0);
    }
}

TEST_F(DestroyableHummingbirdTest, ABlastOnTheShellLeavesItAndTheBirdTakesTheBlastItself)
{
    DestroyableHummingbird& shell = PlaceShelledBird(true, -1);
    shell.OnBlast();
    EXPECT_FALSE(shell.Bird()->IsActivated());
    EXPECT_FALSE(shell.IsDestroyed());
    shell.Bird()->OnBlast();
    EXPECT_TRUE(shell.Bird()->IsActivated());
    EXPECT_EQ(Active(), 1);
}

TEST_F(DestroyableHummingbirdTest, ABirdWhoseOnlyTargetIsItsOwnShellStrikesItHarmlesslyAndLeaves)
{
    DestroyableHummingbird& shell = PlaceShelledBird(true, -1);
    // The handle turns false once the bird is destroyed, which is what the wait below looks for.
    const engine::Ref<HummingBird> bird(shell.Bird());
    ASSERT_TRUE(bird->FindDestroyableLevelObject(""));
    EXPECT_EQ(bird->DestroyableTarget(), &shell);
    bird->OnBlast();
    ASSERT_TRUE(Runtime().RunUntil([&] { return !bird; }, 10.0f, FRAME));
    EXPECT_EQ(PostCount("gameplay/hummingbird_charge"), 1); // the strike on the shell woke nothing again
    EXPECT_TRUE(DestroyedEvents().empty());
    EXPECT_EQ(Active(), 0);
}

} // namespace
} // namespace VurOzaCore::test
