/*
 * Hangs a chain between two rocks and breaks the anchors in different ways to see when the links,
 * the anchor flags and the chain itself go. Hang places the rocks first and then the chain, which
 * finds them by their ids. Blasting a rock breaks its anchor at once, while an anchor with a lock
 * lets go after a delay. After a blast one frame runs before the result is read.
 */
#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/objects/Chain.h"
#include "board/objects/Destroyable.h"
#include "board/objects/Lock.h"
#include "engine/physics/HingeJoint2D.h"
#include "support/GameLogCapture.h"

namespace VurOzaCore::test
{
namespace
{

class ChainTest : public LevelObjectFixture
{
protected:
    /// Two rocks (blasts only) distance apart along x at y = 1, and a chain between them.
    Chain& Hang(float distance, bool unlinkBoth)
    {
        DestroyableData rock;
        // Read just before the rock is placed, because it is the id that the next placed object
        // will get. The chain data needs it to name its anchor.
        const int one = NextId();
        m_one = &Place(TemplateGuids::ROCK, -distance / 2.0f, 1.0f, rock);
        const int two = NextId();
        m_two = &Place(TemplateGuids::ROCK, distance / 2.0f, 1.0f, rock);
        for (engine::GameObject* anchor : {m_one.Get(), m_two.Get()})
        {
            // Static bodies keep the rocks in place, so the distance between the anchors stays as
            // asked.
            anchor->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        }
        ChainData data;
        data.anchorOne = one;
        data.anchorTwo = two;
        data.needsToDestroyBoth = true;
        data.unlinkBoth = unlinkBoth;
        m_chain = &Place(TemplateGuids::CHAIN, 0.0f, 1.0f, data);
        return *m_chain->GetComponent<Chain>();
    }

    // These references turn false once their object is destroyed, which is how the tests see that
    // a chain has vanished.
    engine::Ref<engine::GameObject> m_one;
    engine::Ref<engine::GameObject> m_two;
    engine::Ref<engine::GameObject> m_chain;
};

TEST_F(ChainTest, AnchorsThreeApartMakeTwoLinksOnTheChainLayer)
{
    Chain& chain = Hang(3.0f, false);
    ASSERT_EQ(chain.Links().size(), 2u);
    EXPECT_EQ(chain.Links()[0]->GetLayer(), LevelContent::CHAIN_LAYER);
    EXPECT_EQ(chain.Links()[1]->GetComponents<engine::HingeJoint2D>().size(), 2u) << "the last link holds anchor two";
}

// One unit is too short for a link. Even with both anchors blasted the chain object stays.
TEST_F(ChainTest, CloseAnchorsMakeNoLinksAndTheChainNeverVanishes)
{
    Chain& chain = Hang(1.0f, false);
    EXPECT_TRUE(chain.Links().empty());
    m_one->GetComponent<Destroyable>()->OnBlast();
    m_two->GetComponent<Destroyable>()->OnBlast();
    Step();
    EXPECT_TRUE(m_chain) << "a linkless chain stays";
}

TEST_F(ChainTest, WithoutUnlinkBothTheChainHangsFromTheOtherAnchorUntilItGoes)
{
    Chain& chain = Hang(3.0f, false);
    m_one->GetComponent<Destroyable>()->OnBlast();
    Step();
    EXPECT_TRUE(chain.AnchorOneBroken());
    EXPECT_FALSE(chain.AnchorTwoBroken());
    // The first link loses its only hinge, and the chain now hangs by the last link from anchor
    // two.
    EXPECT_EQ(chain.Links()[0]->GetComponents<engine::HingeJoint2D>().size(), 0u) << "the world hold is gone";
    EXPECT_TRUE(m_chain);
    m_two->GetComponent<Destroyable>()->OnBlast();
    Step();
    EXPECT_FALSE(m_chain);
    EXPECT_GE(PostCount("material/chain_movement"), 2);
}

TEST_F(ChainTest, WithUnlinkBothEitherAnchorFreesTheWholeChain)
{
    Hang(3.0f, true);
    m_two->GetComponent<Destroyable>()->OnBlast();
    Step();
    EXPECT_FALSE(m_chain);
}

// The lock is opened, not blasted. The anchor still holds after 0.4 s and is free after 0.6 s,
// which puts the delay between the two.
TEST_F(ChainTest, ALockAnchorLetsGoHalfASecondAfterOpening)
{
    Chain& chain = Hang(3.0f, false);
    auto& lock = m_one->AddComponent<Lock>();
    // Drops the rock's own callbacks, so that the anchor can only break through the lock.
    m_one->GetComponent<Destroyable>()->onDestroyed.clear();
    // The chain subscribes at level load; hang it again so it finds the lock.
    chain.LevelDataLoaded(*Level());
    lock.DestroySelf();
    Runtime().RunFor(0.4f, FRAME);
    EXPECT_FALSE(chain.AnchorOneBroken());
    Runtime().RunFor(0.2f, FRAME);
    EXPECT_TRUE(chain.AnchorOneBroken());
}

// The anchors are 3 apart, which makes two links in the other tests, so the empty list comes from
// the missing templates and not from the distance. PlaceBare leaves loading to the test, which
// clears the templates first and then passes the data itself.
TEST_F(ChainTest, AChainWithoutLinkTemplatesLogsAnError)
{
    support::GameLogCapture log;
    DestroyableData rock;
    const int one = NextId();
    Place(TemplateGuids::ROCK, -1.5f, 1.0f, rock);
    const int two = NextId();
    Place(TemplateGuids::ROCK, 1.5f, 1.0f, rock);
    engine::GameObject& object = PlaceBare(TemplateGuids::CHAIN, 0.0f, 1.0f);
    auto* chain = object.GetComponent<Chain>();
    chain->linkPrefabs.clear();
    ChainData data;
    data.anchorOne = one;
    data.anchorTwo = two;
    chain->SetData(data);
    chain->LevelDataLoaded(*Level());
    EXPECT_TRUE(chain->Links().empty());
    EXPECT_TRUE(log.Contains("no link templates", engine::LogType::Error));
}

} // namespace
} // namespace VurOzaCore::test
