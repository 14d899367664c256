/*
 * Places a ball at x -1, a rock at 0 and a booster at 1, then asks the power-up assets about them.
 * The first test compares GetAvailableTargets with an ordered list for four kinds and checks that
 * HighlightObjects keeps that order in the highlight layer. The second calls Highlight at a point,
 * as a drag would, and reads which of the three highlight renderers came on.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/balls/Matchable.h"
#include "board/boosters/Booster.h"
#include "board/boosters/BoosterManager.h"
#include "board/objects/Destroyable.h"
#include "content/board/BoardContent.h"
#include "level/data/DestroyableData.h"
#include "level/hud/PowerUp.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore::test
{
namespace
{

/// A ball, a placed rock and a booster side by side, for what each power-up lifts and what a drag marks.
class PowerUpHighlightTest : public LevelObjectFixture
{
protected:
    void SetUp() override
    {
        LevelObjectFixture::SetUp();
        m_ball = &PlaceBall(0, -1.0f, 0.0f);
        m_rock = Place(TemplateGuids::ROCK, 0.0f, 0.0f, DestroyableData{}).GetComponent<Destroyable>();
        m_booster =
            Level()->Boosters()->CreateBooster(Booster::Circle, 9, {1.0f, 0.0f, 0.0f}, false)->GetComponent<Booster>();
        // Nothing steps between the placing and the first query, so the new positions are pushed
        // into the physics world here.
        Runtime().GetServer<engine::Physics2D>().SyncTransforms();
    }

    // The enum counts from 1 and the asset table from 0, hence the minus one. A type with value 0
    // would wrap to a huge index.
    PowerUp& Asset(PowerUpType type)
    {
        return *Runtime().GetAssets().Find<PowerUp>(
            std::string(BoardContent::POWER_UP_ASSETS[static_cast<std::size_t>(type) - 1]));
    }

    Matchable* m_ball = nullptr;
    Destroyable* m_rock = nullptr;
    Booster* m_booster = nullptr;
};

TEST_F(PowerUpHighlightTest, EachKindLiftsBallsThenDestroyablesThenBoosters)
{
    const engine::GameObject* ball = &m_ball->GetGameObject();
    const engine::GameObject* rock = &m_rock->GetGameObject();
    const engine::GameObject* booster = &m_booster->GetGameObject();
    struct Case
    {
        PowerUpType type;
        std::vector<const engine::GameObject*> lifted;
    };
    // The vectors are compared element by element, so a right set in the wrong order fails too.
    const std::vector<Case> cases = {
        {PowerUpType::Shuffle, {ball}},
        {PowerUpType::Hammer, {ball, rock}},
        {PowerUpType::CherryBomb, {ball, rock, booster}},
        {PowerUpType::ColourRemoval, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<const engine::GameObject*> lifted;
        for (const engine::Ref<engine::GameObject>& target : Asset(c.type).GetAvailableTargets(*Level()))
        {
            lifted.push_back(target.Get());
        }
        EXPECT_EQ(lifted, c.lifted) << static_cast<int>(c.type);
    }

    // The lift keeps that order above the dimmed board.
    Level()->HighlightObjects(Asset(PowerUpType::CherryBomb).GetAvailableTargets(*Level()));
    const engine::Transform& layer = *Level()->m_highlightLayer;
    // Counts back from the end, so other children ahead of the lifted ones do not matter: with 5
    // children the ball is expected at 2, the rock at 3 and the booster at 4.
    const int first = layer.ChildCount() - 3;
    ASSERT_GE(first, 0);
    EXPECT_EQ(&layer.GetChild(first).GetGameObject(), ball);
    EXPECT_EQ(&layer.GetChild(first + 1).GetGameObject(), rock);
    EXPECT_EQ(&layer.GetChild(first + 2).GetGameObject(), booster);
    Level()->StopHighlightObjects();
}

TEST_F(PowerUpHighlightTest, ADragMarksWhatATapThereWouldHit)
{
    // Reads the renderers anew on each call, in the order ball, rock, booster.
    const auto marked = [this] {
        return std::vector<bool>{m_ball->highlightRenderer->IsEnabled(), m_rock->m_highlightRenderer->IsEnabled(),
                                 m_booster->highlightRenderer->IsEnabled()};
    };
    // The cases that mark nothing run first, since no marks are cleared between the calls.
    Asset(PowerUpType::Shuffle).Highlight({0.0f, 0.0f, 0.0f}, *Level()->PowerUps());
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, false})) << "a shuffle marks nothing";
    // x 1 is the booster's place, which colour removal cannot use.
    Asset(PowerUpType::ColourRemoval).Highlight({1.0f, 0.0f, 0.0f}, *Level()->PowerUps());
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, false})) << "off the balls";
    Asset(PowerUpType::CherryBomb).Highlight({0.0f, 0.0f, 0.0f}, *Level()->PowerUps());
    EXPECT_EQ(marked(), (std::vector<bool>{true, true, true})) << "the blast area reaches all three kinds";
}

} // namespace
} // namespace VurOzaCore::test
