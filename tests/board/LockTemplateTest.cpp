#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/Lock.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/TextGraphic.h"
#include "framework/ui/SpineAnimator.h"

namespace VurOzaCore::test
{
namespace
{

/// The lock and key templates as the built-in levels place them.
class LockTemplateTest : public LevelObjectFixture
{
protected:
    Lock& PlaceLock(int colour, int required, bool key, float dy)
    {
        LockData record;
        record.matchIndex = colour;
        record.requiredAmount = required;
        record.RequiresKey = key;
        return *Place(TemplateGuids::LOCK, Centre().x, Centre().y + dy, record).GetComponent<Lock>();
    }
    engine::Vector3 Centre() { return engine::Camera::GetMain(Runtime())->GetTransform().GetPosition(); }
    static const std::string& Skin(Lock& lock)
    {
        return lock.animation->GetSkeletonAnimation()->GetSkeleton().GetSkinName();
    }
};

TEST_F(LockTemplateTest, AColourLockWearsItsColourAndCountsDown)
{
    Lock& lock = PlaceLock(2, 3, false, -1.0f);
    EXPECT_EQ(Skin(lock), "BLUE");
    EXPECT_EQ(lock.text->GetText(), "03");
    ASSERT_NE(lock.animation->GetSkeletonAnimation(), nullptr);
    EXPECT_TRUE(lock.animation->HasAnimation(Lock::LockAnimations::Unlock()));
    EXPECT_TRUE(lock.animation->HasAnimation(Lock::LockAnimations::Collect()));
    EXPECT_TRUE(lock.animation->HasAnimation(Lock::LockAnimations::Idle()));
    EXPECT_FALSE(lock.m_keyTrigger->ActiveSelf());
}

TEST_F(LockTemplateTest, AKeyDroppedOnAKeyLockOpensIt)
{
    Lock& lock = PlaceLock(-1, -1, true, -1.5f);
    EXPECT_EQ(Skin(lock), "Key");
    EXPECT_EQ(lock.text->GetText(), "");
    EXPECT_TRUE(lock.animation->HasAnimation(Lock::LockAnimations::UnlockKey()));
    engine::GameObject& key = PlaceBare(TemplateGuids::KEY, Centre().x, Centre().y + 0.5f);
    key.GetComponent<engine::Rigidbody2D>()->SetVelocity({0.0f, -3.0f}); // the board has no gravity here
    const engine::Ref<Lock> held(&lock);
    ASSERT_TRUE(Runtime().RunUntil([&] { return !held || held->IsDestroyed(); }, 5.0f, FRAME));
    ASSERT_EQ(DestroyedEvents().size(), 1u);
    EXPECT_EQ(DestroyedEvents().front().prefabGuid, TemplateGuids::LOCK);
    EXPECT_EQ(Runtime().FindObjectOfType<Key>(), nullptr); // the key is used up
}

} // namespace
} // namespace VurOzaCore::test
