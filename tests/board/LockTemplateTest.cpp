/*
 * Places real lock and key templates and follows them from first appearance to opening. Colour
 * locks count down as matched pieces land, whereas a key lock opens when a key reaches it. The
 * tests read the lock's text, skin and collected amount, the count of flying pieces and the
 * recorded destroyed events. One test also compares rendered pixels to show that the counter is
 * really visible.
 */
#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/objects/Lock.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/render/TextRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/ui/animation/SpineAnimator.h"
#include "level/hud/FlyingGoalObjectManager.h"
#include "support/TestFilePath.h"

namespace VurOzaCore::test
{
namespace
{

/// The lock and key templates as the built-in levels place them.
class LockTemplateTest : public LevelObjectFixture
{
protected:
    // The height is relative to the camera's centre, so locks stay in view wherever the level puts
    // its camera.
    Lock& PlaceLock(int colour, int required, bool key, float dy)
    {
        LockData record;
        record.matchIndex = colour;
        record.requiredAmount = required;
        record.RequiresKey = key;
        return *Place(TemplateGuids::LOCK, Centre().x, Centre().y + dy, record).GetComponent<Lock>();
    }
    /// The screen pixels of a square of side 0.4 around a world point, as the next frame draws them.
    std::vector<std::uint32_t> PixelsAround(engine::Vector3 world)
    {
        const std::string path = support::TestFilePath("board.png");
        // Goes through an image file: the frame is saved, then loaded again to read its pixels.
        EXPECT_TRUE(Runtime().GetServer<engine::RenderServer>().SaveScreenshot(path));
        const std::optional<engine::PixelBuffer> image = engine::PixelBuffer::Load(path);
        std::vector<std::uint32_t> pixels;
        if (!image)
        {
            // An unreadable image gives an empty list, which the caller rules out before
            // comparing.
            return pixels;
        }
        const engine::Camera& camera = *engine::Camera::GetMain(Runtime());
        const engine::Vector3 low = camera.WorldToScreenPoint(world - engine::Vector3{0.2f, 0.2f, 0.0f});
        const engine::Vector3 high = camera.WorldToScreenPoint(world + engine::Vector3{0.2f, 0.2f, 0.0f});
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y)
        {
            for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x)
            {
                // In an image 480 pixels high, screen row 0 is therefore image row 479.
                pixels.push_back(image->GetPixel(x, image->height - 1 - y)); // screen rows count from the bottom
            }
        }
        return pixels;
    }
    engine::Vector3 Centre() { return engine::Camera::GetMain(Runtime())->GetTransform().GetPosition(); }
    static const std::string& Skin(Lock& lock)
    {
        return lock.animation->GetSkeletonAnimation()->GetSkeleton().GetSkinName();
    }
};

TEST_F(LockTemplateTest, AColourLockWearsItsColourAndCountsDown)
{
    // Colour 2 selects the "BLUE" skin, and the required 3 is shown padded to two digits. No key
    // is needed, so the key trigger must be inactive.
    Lock& lock = PlaceLock(2, 3, false, -1.0f);
    EXPECT_EQ(Skin(lock), "BLUE");
    EXPECT_EQ(lock.text->GetText(), "03");
    ASSERT_NE(lock.animation->GetSkeletonAnimation(), nullptr);
    EXPECT_TRUE(lock.animation->HasAnimation(Lock::LockAnimations::Unlock()));
    EXPECT_TRUE(lock.animation->HasAnimation(Lock::LockAnimations::Collect()));
    EXPECT_TRUE(lock.animation->HasAnimation(Lock::LockAnimations::Idle()));
    EXPECT_FALSE(lock.m_keyTrigger->ActiveSelf());
}

TEST_F(LockTemplateTest, MatchedBallsFlyIntoTheLockWhichCountsThemAsTheyLand)
{
    Lock& lock = PlaceLock(2, 3, false, -1.0f);
    const engine::Ref<Lock> held(&lock);
    const std::vector<Matchable*> row = PlaceRow({2, 2, 2}, Centre().x - 0.5f, Centre().y + 1.0f);
    Step();
    auto* flyers = Runtime().FindObjectOfType<FlyingGoalObjectManager>();
    ASSERT_NE(flyers, nullptr);
    ASSERT_TRUE(Matches().FindMatch(*row.front(), 3));
    EXPECT_EQ(flyers->FlyingCount(), 3) << "three pieces on their way to the lock";
    EXPECT_EQ(lock.text->GetText(), "03") << "nothing counted before a piece lands";
    // The reference is tested first, so the lock itself is asked only while it still exists.
    ASSERT_TRUE(Runtime().RunUntil([&] { return !held || lock.IsDestroyed(); }, 5.0f, FRAME));
    EXPECT_EQ(lock.text->GetText(), "00");
    EXPECT_EQ(flyers->FlyingCount(), 0);
}

TEST_F(LockTemplateTest, TheCounterOnTheBoardFollowsThePiecesThatArrive)
{
    // Pixels are needed here, so a drawing surface is installed before anything is placed.
    Runtime().GetServer<engine::RenderServer>().SetBackend(engine::SdlSurfaceBackend::Create(270, 480));
    Lock& lock = PlaceLock(2, 3, false, -1.0f);
    engine::TextRenderer& counter = *lock.text;
    const engine::SkeletonAnimation& skeleton = *lock.animation->GetSkeletonAnimation();
    EXPECT_EQ(counter.GetSortingLayerName(), skeleton.GetSortingLayerName());
    // Within one sorting layer the higher order is drawn later, which puts the number in front of
    // the lock's skeleton.
    EXPECT_GT(counter.GetSortingOrder(), skeleton.GetSortingOrder());
    // Drawn on the lock's plate, where it changes what the player sees.
    const std::vector<std::uint32_t> withCounter = PixelsAround(lock.GetTransform().GetPosition());
    // Keeping shared ownership of the first sprite means its address cannot be reused, so the
    // later comparison by pointer really shows a new sprite.
    const std::shared_ptr<engine::Sprite> shown = counter.GetRasterizedSprite();
    ASSERT_NE(shown, nullptr);
    // The second picture differs only by the hidden counter, so differing pixels can be put down
    // to the text.
    counter.SetEnabled(false);
    const std::vector<std::uint32_t> plate = PixelsAround(lock.GetTransform().GetPosition());
    counter.SetEnabled(true);
    ASSERT_EQ(withCounter.size(), plate.size());
    ASSERT_FALSE(plate.empty());
    int differing = 0;
    for (std::size_t i = 0; i < plate.size(); ++i)
    {
        differing += withCounter[i] != plate[i] ? 1 : 0;
    }
    // More than a tenth of the square must change, which a few stray pixels would not reach.
    EXPECT_GT(differing, static_cast<int>(plate.size()) / 10);

    GameObjectRefs balls;
    for (const Matchable* ball : PlaceRow({2, 2}, Centre().x - 1.0f, Centre().y + 1.0f))
    {
        balls.emplace_back(&ball->GetGameObject());
    }
    auto matched = MatchablesMatched::Create(2, 2, {}, balls);
    // The match is reported straight to the lock, without a tap. Two of the three required balls
    // arrive, so the counter should stop at "01" and the lock stay shut.
    lock.MatchablesMatched(&matched);
    ASSERT_TRUE(Runtime().RunUntil([&] { return lock.CollectedAmount() == 2; }, 5.0f, FRAME));
    Step();
    EXPECT_EQ(counter.GetText(), "01");
    EXPECT_NE(counter.GetRasterizedSprite(), shown);
    EXPECT_FALSE(lock.IsDestroyed());
}

TEST_F(LockTemplateTest, AKeyDroppedOnAKeyLockOpensIt)
{
    // With -1 for both colour and amount the lock takes no balls, so its counter is blank and only
    // a key can open it.
    Lock& lock = PlaceLock(-1, -1, true, -1.5f);
    EXPECT_EQ(Skin(lock), "Key");
    EXPECT_EQ(lock.text->GetText(), "");
    EXPECT_TRUE(lock.animation->HasAnimation(Lock::LockAnimations::UnlockKey()));
    engine::GameObject& key = PlaceBare(TemplateGuids::KEY, Centre().x, Centre().y + 0.5f);
    // The key starts 2 units above the lock; at 3 units a second it gets there in under a second,
    // well within the five allowed.
    key.GetComponent<engine::Rigidbody2D>()->SetVelocity({0.0f, -3.0f}); // the board has no gravity here
    const engine::Ref<Lock> held(&lock);
    ASSERT_TRUE(Runtime().RunUntil([&] { return !held || held->IsDestroyed(); }, 5.0f, FRAME));
    // Exactly one destroyed event is expected, the lock's: using up the key must not raise
    // another.
    ASSERT_EQ(DestroyedEvents().size(), 1u);
    EXPECT_EQ(DestroyedEvents().front().prefabGuid, TemplateGuids::LOCK);
    EXPECT_EQ(Runtime().FindObjectOfType<Key>(), nullptr); // the key is used up
}

} // namespace
} // namespace VurOzaCore::test
