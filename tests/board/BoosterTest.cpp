/*
 * Plays boosters through their whole life on an emptied board: formed by a match or placed
 * directly, tapped, blasting, setting each other off, fusing, and cleared at the level end. A spy
 * component listens on the manager's event channels and keeps what they carry, while the tests
 * read the rest from the boosters and the level. Place and Tap start an action and Run lets its
 * time pass, so the checks between runs pin down when each effect happens. The last suite shows
 * what stops the player from making a move and what ends that.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/boosters/Booster.h"
#include "board/boosters/BoosterAnimator.h"
#include "board/boosters/BoosterManager.h"
#include "board/objects/BirdProof.h"
#include "engine/input/InputServer.h"
#include "engine/physics/BoxCollider2D.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/events/GameEvent.h"
#include "level/data/GameplayEventPayloads.h"

namespace VurOzaCore::test
{
namespace
{

/// Writes down what the booster channels carry.
class BoosterSpy : public engine::Component
{
public:
    // Payloads are stored by value, so a test can read them long after the event was raised.
    std::vector<BoosterFormed> formed;
    std::vector<BlastedMatchables> blasted;
    int activated = 0;
    BoosterKind::BlastFlag lastActivatedFlag = BoosterKind::None;
    void OnFormed(BoosterFormed* data) { formed.push_back(*data); }
    void OnBlasted(BlastedMatchables* data) { blasted.push_back(*data); }
    void OnActivated(BoosterActivated* data)
    {
        ++activated;
        lastActivatedFlag = data->blastFlag;
    }
};

class BoosterTest : public BoardFixture
{
protected:
    // The spy subscribes after ClearBoard, so events raised while the board is emptied do not
    // reach it.
    void SetUp() override
    {
        BoardFixture::SetUp();
        ClearBoard();
        m_spy = &Runtime().CreateGameObject("Spy").AddComponent<BoosterSpy>();
        Subscribe(m_formed, Manager().boosterFormedEvent.Get(), "OnFormed", &BoosterSpy::OnFormed);
        Subscribe(m_blasted, Manager().matchablesBlastedEvent.Get(), "OnBlasted", &BoosterSpy::OnBlasted);
        Subscribe(m_activated, Manager().boosterActivatedEvent.Get(), "OnActivated", &BoosterSpy::OnActivated);
    }
    // The listeners are members of this class and are destroyed before the runtime in the base
    // class. They leave their channels here, while the spy and the channels still exist.
    void TearDown() override
    {
        for (Vantu::GameEventListener* listener : {&m_formed, &m_blasted, &m_activated})
        {
            listener->StopListening();
        }
    }
    // The auto parameter makes this a template, so one helper takes handlers for all three payload
    // types. The channel and the response are in place before listening starts.
    void Subscribe(Vantu::GameEventListener& listener, Vantu::GameEvent* channel, const char* name, auto handler)
    {
        listener.SetListenEvent(channel);
        listener.Response().Add(*m_spy, name, handler);
        listener.StartListening(*m_spy);
    }

    BoosterManager& Manager() const { return *Level()->Boosters(); }
    // Creates a booster as if matched balls had formed it, which decides its level. One frame runs
    // before it is handed back.
    Booster& Place(Booster::BlastFlag flags, int matched, float x, float y)
    {
        engine::GameObject* object = Manager().CreateBooster(flags, matched, {x, y, 0.0f}, false);
        EXPECT_NE(object, nullptr);
        Step();
        return *object->GetComponent<Booster>();
    }
    // Rounds to the nearest whole number of frames: 0.1 s gives 6 frames, even if the division
    // lands slightly below 6.
    void Run(float seconds) { Runtime().RunFrames(static_cast<int>(seconds / FRAME + 0.5f), FRAME); }
    // Only the clock moves between press and release; no frame runs. The default of 0.1 s is well
    // under the 0.5 s at which a touch no longer counts as a tap.
    void Tap(Booster& booster, double seconds = 0.1)
    {
        booster.OnTouchStarted();
        Runtime().GetManualClock()->Advance(seconds);
        booster.OnTouchEnded(true);
    }
    // A used booster is either destroyed or left inactive, and both count as gone.
    static bool Gone(const engine::Ref<Booster>& booster)
    {
        return !booster || !booster->GetGameObject().ActiveInHierarchy();
    }

    BoosterSpy* m_spy = nullptr;
    Vantu::GameEventListener m_formed;
    Vantu::GameEventListener m_blasted;
    Vantu::GameEventListener m_activated;
};

// Four or five balls give level 0, six to nine level 1 and ten or more level 2. Fusing climbs from
// Horizontal to FourWay to Circle and ends there with None, while Vertical turns into Horizontal.
TEST(BoosterRulesTest, LevelsKindsFusesAndScalesFollowTheTables)
{
    struct Case
    {
        int matched;
        int level;
    };
    for (const Case c : {Case{4, 0}, Case{5, 0}, Case{6, 1}, Case{9, 1}, Case{10, 2}, Case{30, 2}})
    {
        EXPECT_EQ(Booster::LevelFor(c.matched), c.level) << c.matched;
    }
    EXPECT_EQ(Booster::KindOf(Booster::Horizontal), 0);
    EXPECT_EQ(Booster::KindOf(Booster::Vertical), 0);
    EXPECT_EQ(Booster::KindOf(Booster::FourWay), 1);
    EXPECT_EQ(Booster::KindOf(Booster::Circle), 2);
    EXPECT_EQ(Booster::FusedFlags(Booster::Horizontal), Booster::FourWay);
    EXPECT_EQ(Booster::FusedFlags(Booster::Vertical), Booster::Horizontal);
    EXPECT_EQ(Booster::FusedFlags(Booster::FourWay), Booster::Circle);
    EXPECT_EQ(Booster::FusedFlags(Booster::Circle), Booster::None);
}

// The scale starts at 1.25 and grows by 0.25 a level, so nine balls (level 1) give 1.5 and ten
// (level 2) give 1.75.
TEST_F(BoosterTest, SizesAndScaleGrowWithTheMatch)
{
    struct Case
    {
        int matched;
        float scale;
    };
    for (const Case c : {Case{4, 1.25f}, Case{5, 1.25f}, Case{9, 1.5f}, Case{10, 1.75f}})
    {
        Booster& booster = Place(Booster::Horizontal, c.matched, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(booster.GetTransform().GetLocalScale().x, c.scale) << c.matched;
    }
    Booster& medium = Place(Booster::Horizontal, 6, 0.0f, 0.0f);
    // A level 1 strip is four times as long as it is high, 3.4 by 0.85. The FourWay size below has
    // 3.4 as its y, the same length turned upright.
    EXPECT_NEAR(medium.GetBlastSize(Booster::Horizontal).x, 3.4f, 1e-5f);
    EXPECT_NEAR(medium.GetBlastSize(Booster::Horizontal).y, 0.85f, 1e-5f);
    EXPECT_NEAR(medium.GetBlastSize(Booster::FourWay).y, 3.4f, 1e-5f); // the vertical box
    Booster& big = Place(Booster::Circle, 10, 0.0f, 0.0f);
    EXPECT_NEAR(big.GetBlastSize(Booster::Circle).x, 3.2f, 1e-5f);
    EXPECT_FLOAT_EQ(big.GetBlastSize(Booster::None).x, 0.0f);
}

// Both rows count as matches, so FindMatch answers true for three balls as well; the length of the
// row alone decides whether a booster is left behind. Type 0 in the event is the kind that
// Horizontal and Vertical share.
TEST_F(BoosterTest, AMatchOfFourLeavesALevelZeroHorizontalBoosterAndThreeNothing)
{
    std::vector<Matchable*> three = PlaceRow({1, 1, 1}, -2.0f, 0.0f);
    ASSERT_TRUE(Matches().FindMatch(*three[0]));
    Step();
    EXPECT_EQ(Manager().BoosterCount(), 0);
    std::vector<Matchable*> four = PlaceRow({2, 2, 2, 2}, 0.0f, 1.0f);
    ASSERT_TRUE(Matches().FindMatch(*four[0]));
    Step();
    ASSERT_EQ(Manager().BoosterCount(), 1);
    const Booster* booster = Manager().boosters[0]->GetComponent<Booster>();
    EXPECT_EQ(booster->BlastFlags(), Booster::Horizontal);
    EXPECT_EQ(booster->BoosterLevel(), 0);
    ASSERT_EQ(m_spy->formed.size(), 1u);
    EXPECT_EQ(m_spy->formed[0].type, 0);
    EXPECT_EQ(m_spy->formed[0].level, 0);
}

TEST_F(BoosterTest, OnlyQuickReleasesOnTheBoosterActivateIt)
{
    struct Case
    {
        double seconds;
        bool inside;
        bool activates;
    };
    // The limit is exclusive: 0.499 s activates and exactly 0.5 s does not. The third case is
    // quick enough but ends off the booster.
    for (const Case c : {Case{0.499, true, true}, Case{0.5, true, false}, Case{0.1, false, false}})
    {
        Booster& booster = Place(Booster::Horizontal, 4, 0.0f, 0.0f);
        booster.OnTouchStarted();
        Runtime().GetManualClock()->Advance(c.seconds);
        booster.OnTouchEnded(c.inside);
        EXPECT_EQ(booster.Activated, c.activates) << c.seconds << " " << c.inside;
        // Gives an activated booster time to finish before the next case uses the same spot.
        Run(3.0f);
    }
}

TEST_F(BoosterTest, AnActivationTellsItsListenersTheBoostersKind)
{
    for (Booster::BlastFlag flag : {Booster::Horizontal, Booster::FourWay, Booster::Circle})
    {
        Tap(Place(flag, 4, 0.0f, 0.0f));
        Run(3.0f);
        EXPECT_EQ(m_spy->lastActivatedFlag, flag);
    }
}

// Follows one blast in time: nothing is popped about 0.1 s after the tap, the strip is cleared by
// 0.4 s, and the booster is gone by 1.4 s. Moves stay blocked from the tap until the booster has
// finished.
TEST_F(BoosterTest, ABlastHitsItsStripAtTheHitCountsBallsAndReturnsTheBooster)
{
    std::vector<Matchable*> inside = PlaceRow({0, 1}, 0.5f, 0.0f);
    Matchable& chained = PlaceBall(3, -0.6f, 0.0f, true);
    Matchable& outside = PlaceBall(2, 0.0f, 1.5f);
    // References are taken before the blast, since a popped ball may not outlive it.
    const engine::Ref<Matchable> a(inside[0]);
    const engine::Ref<Matchable> b(inside[1]);
    const engine::Ref<Matchable> above(&outside);
    engine::Ref<Booster> booster(&Place(Booster::Horizontal, 4, 0.0f, 0.0f));
    const int moves = MovesLeft();
    // Empties the announcements left by the set-up, so that the first cue read later belongs to
    // this tap.
    MorvuAudio::DrainAnnouncements();
    Tap(*booster, 0.05);
    EXPECT_TRUE(Level()->Boosters()->HasActiveBoosters());
    EXPECT_FALSE(Level()->CanMakeMove());
    Run(0.1f);
    EXPECT_FALSE(Popped(a)); // the hit comes later in the attack
    Run(0.3f);
    EXPECT_TRUE(Popped(a));
    EXPECT_TRUE(Popped(b));
    EXPECT_FALSE(Popped(above));
    EXPECT_FALSE(chained.Chained()); // freed, not popped
    ASSERT_EQ(m_spy->blasted.size(), 1u);
    // Amounts are indexed by colour. The balls of colours 0 and 1 add up to 2, while the chained
    // ball of colour 3 only loses its chain and is not counted.
    EXPECT_EQ(m_spy->blasted[0].matchableAmounts[0] + m_spy->blasted[0].matchableAmounts[1], 2);
    EXPECT_EQ(m_spy->blasted[0].matchableAmounts[3], 0);
    EXPECT_EQ(m_spy->activated, 1);
    // The tap costs one move, however many balls the blast takes.
    EXPECT_EQ(MovesLeft(), moves - 1);
    const std::vector<MorvuAudio::Announcement> cues = MorvuAudio::DrainAnnouncements();
    ASSERT_FALSE(cues.empty());
    EXPECT_EQ(cues[0].type, MorvuAudio::GameEventType::INGAME_BOOSTER_ATTACK_ANIMATION_STARTED);
    Run(1.0f);
    EXPECT_TRUE(Gone(booster));
    EXPECT_EQ(Manager().BoosterCount(), 0);
    EXPECT_FALSE(Manager().HasActiveBoosters());
    EXPECT_TRUE(Level()->CanMakeMove());
}

// Ten balls make a level 2 booster, and the attack animations are numbered from 1, so level 2
// plays Attack3.
TEST_F(BoosterTest, ALevelTwoAttackPlaysAttack3AndTellsTheAudioScripts)
{
    Booster& booster = Place(Booster::Horizontal, 10, 0.0f, 0.0f);
    Run(0.5f);
    Tap(booster);
    const engine::SkeletonAnimation* skeleton = booster.GetActiveAnimator()->GetSkeletonAnimation();
    EXPECT_EQ(skeleton->GetPlayer().GetState().GetCurrent(0)->animation->name, "Attack3");
    const std::vector<std::string> posted = Audio().PostedEventNames();
    // The ability event reaches the audio scripts, which post the character's big explosion.
    EXPECT_NE(std::find(posted.begin(), posted.end(), "gameplay/birds/Tolber/explosion_big"), posted.end());
}

TEST_F(BoosterTest, OfTwoBoostersInTheAreaOnlyTheNearerGoesOffASecondLater)
{
    engine::Ref<Booster> tapped(&Place(Booster::Horizontal, 4, 0.0f, 0.0f));
    engine::Ref<Booster> nearer(&Place(Booster::Vertical, 4, 0.6f, 0.0f));
    engine::Ref<Booster> farther(&Place(Booster::Vertical, 4, -1.0f, 0.0f));
    Tap(*tapped);
    Run(0.5f);
    EXPECT_TRUE(nearer->IsExploding);
    EXPECT_FALSE(farther->IsExploding);
    EXPECT_FALSE(nearer->Activated);
    Run(1.0f);
    EXPECT_TRUE(Gone(nearer) || nearer->Activated);
    Run(3.0f);
    EXPECT_FALSE(Gone(farther));
    EXPECT_FALSE(farther->Activated);
    EXPECT_EQ(Manager().MaxBoosterCombo(), 2);
}

TEST_F(BoosterTest, TwoTouchingHorizontalsFuseIntoAFourWayAtTheirMidpoint)
{
    engine::Ref<Booster> left(&Place(Booster::Horizontal, 4, 0.0f, 0.0f));
    engine::Ref<Booster> right(&Place(Booster::Horizontal, 4, 0.5f, 0.0f));
    Run(0.1f);
    // Either of the two may carry the merge, so the test takes whichever is marked.
    const Booster* survivor = left->IsMerging ? left.Get() : right.Get();
    ASSERT_TRUE(survivor->IsMerging);
    Tap(*left); // ignored while fusing
    EXPECT_FALSE(left->Activated);
    Run(0.5f);
    // One booster is left where there were two. It lies halfway between 0 and 0.5, at 0.25, and
    // two Horizontals make a FourWay, whose kind is 1.
    ASSERT_EQ(Manager().BoosterCount(), 1);
    const Booster* fused = Manager().boosters[0]->GetComponent<Booster>();
    EXPECT_EQ(fused->BlastFlags(), Booster::FourWay);
    EXPECT_NEAR(fused->GetTransform().GetPosition().x, 0.25f, 0.05f);
    ASSERT_FALSE(m_spy->formed.empty());
    EXPECT_EQ(m_spy->formed.back().type, 1);
}

// The same distance makes two Horizontals fuse within 0.6 s. Circles are left alone for a full
// second, in line with FusedFlags giving None for them.
TEST_F(BoosterTest, CirclesNeverFuse)
{
    Place(Booster::Circle, 4, 0.0f, 0.0f);
    Place(Booster::Circle, 4, 0.5f, 0.0f);
    Run(1.0f);
    EXPECT_EQ(Manager().BoosterCount(), 2);
}

// The wall covers x from 0.75 to 0.85, between the balls at 0.5 and 1.1. The area is queried
// directly, so no blast has to run.
TEST_F(BoosterTest, ABirdProofWallShieldsWhatLiesBehindIt)
{
    engine::GameObject& wall = Runtime().CreateGameObject("BirdProofWall", Level()->PlayAreaRoot());
    wall.SetLayer(Runtime().GetServer<engine::Physics2D>().NameToLayer("Ground"));
    wall.GetTransform().SetPosition({0.8f, 0.0f, 0.0f});
    wall.AddComponent<engine::BoxCollider2D>().SetSize({0.1f, 1.0f});
    wall.AddComponent<BirdProof>();
    Matchable& before = PlaceBall(0, 0.5f, 0.0f);
    Matchable& behind = PlaceBall(1, 1.1f, 0.0f);
    Booster& booster = Place(Booster::Horizontal, 4, 0.0f, 0.0f);
    const BoosterManager::ColliderList hit = Manager().FindBlastAreaColliders(booster);
    // A collider may sit on a child of the object it belongs to, so the lookup goes by transform
    // parentage.
    auto holds = [&hit](const engine::Component& c) {
        return std::any_of(hit.begin(), hit.end(), [&c](const engine::Ref<engine::Collider2D>& h) {
            return h && h->GetGameObject().GetTransform().IsChildOf(c.GetTransform());
        });
    };
    EXPECT_TRUE(holds(before));
    EXPECT_FALSE(holds(behind));
    // The wall itself is among the hits; it stops the blast but is still reached by it.
    EXPECT_TRUE(
        std::any_of(hit.begin(), hit.end(), [&wall](const auto& h) { return h && &h->GetGameObject() == &wall; }));
}

// Runs the level-end routine once to its end and once cut short by a key press. Both must finish
// with no boosters left, and the callback counts the taps, none in the first run and one in the
// second.
TEST_F(BoosterTest, TheLevelEndBlastSetsOffEveryBoosterAndATapDestroysTheRest)
{
    struct Case
    {
        bool tap;
    };
    for (const Case c : {Case{false}, Case{true}})
    {
        Place(Booster::Horizontal, 4, -1.5f, 0.0f);
        Place(Booster::Vertical, 4, 1.5f, 0.0f);
        // A combo of 3 set by hand, higher than the two boosters here could reach. Reading 3
        // afterwards shows that the routine neither raised nor reset it.
        Manager().maxActivatedBoosters = 3;
        int taps = 0;
        engine::Coroutine run =
            Manager().StartCoroutine(Manager().LevelEndBlastBoostersCoroutine(false, [&taps] { ++taps; }));
        // Lets the routine get under way, so that the key press comes while it is running.
        Run(0.1f);
        if (c.tap)
        {
            engine::InputServer::PressKey(Runtime(), engine::KeyCode::Space);
        }
        Run(6.0f);
        EXPECT_FALSE(run.IsRunning()) << c.tap;
        EXPECT_EQ(Manager().BoosterCount(), 0) << c.tap;
        EXPECT_EQ(Manager().MaxBoosterCombo(), 3) << c.tap; // the level end leaves the combo alone
        EXPECT_EQ(taps, c.tap ? 1 : 0);
        // Clears the skip flag, so that one case does not shorten the next.
        Manager().SetSkipEnding(false);
    }
}

} // namespace
} // namespace VurOzaCore::test

namespace VurOzaCore::test
{
namespace
{

// The three conditions under which the level refuses a move, each tried by the same test.
enum class Blocker
{
    BlastRunning,
    ChainPending,
    BirdActing,
};

class MovesBlocked : public BoosterTest, public ::testing::WithParamInterface<Blocker>
{
protected:
    /// Starts the blocker; answers what ends it.
    std::function<void()> Block()
    {
        switch (GetParam())
        {
        case Blocker::BlastRunning:
        {
            // Placed away from the pair and the other booster in the test, so that its blast does
            // not touch them.
            Booster& running = Place(Booster::Horizontal, 4, -1.5f, -1.0f);
            Tap(running);
            return [this] { Run(2.0f); };
        }
        case Blocker::ChainPending:
        {
            engine::Ref<Booster> caught(&Place(Booster::Vertical, 4, 1.5f, -1.0f));
            // Starts the delayed activation directly, as if a blast had caught this booster. Moves
            // must be blocked during the delay already, before anything explodes; the 3 s in the
            // ending cover the delay and the blast.
            Manager().StartCoroutine(Manager().DelayedBoosterActivation(caught, BoosterManager::CHAIN_DELAY));
            return [this] { Run(3.0f); };
        }
        case Blocker::BirdActing:
        default:
            // A count above zero means that a bird is acting. No time has to pass here, as setting
            // it back to 0 lifts the block at once.
            Level()->hummingBirdsActive->SetCurrentValue(1);
            return [this] { Level()->hummingBirdsActive->SetCurrentValue(0); };
        }
    }
};

// The first half taps a ball of a matching pair and a booster during the block, expects no effect
// and no lost move, and then ends the block in its own way. The second half blocks again and lets
// ResetMoveBlockers lift it without any time passing.
TEST_P(MovesBlocked, TapsDoNothingUntilTheBlockerEndsAndALevelStartClearsIt)
{
    std::vector<Matchable*> pair = PlaceRow({4, 4}, 0.0f, 1.5f);
    const engine::Ref<Matchable> ball(pair[0]);
    engine::Ref<Booster> other(&Place(Booster::Horizontal, 4, 0.0f, -2.5f));
    const std::function<void()> end = Block();
    const int moves = MovesLeft();
    EXPECT_FALSE(Level()->CanMakeMove());
    pair[0]->OnTouchStarted();
    pair[0]->OnTouchEnded(true);
    Tap(*other);
    Step();
    EXPECT_FALSE(Popped(ball));
    EXPECT_FALSE(other->Activated);
    EXPECT_EQ(MovesLeft(), moves);
    end();
    EXPECT_TRUE(Level()->CanMakeMove());
    Tap(*other);
    EXPECT_TRUE(other->Activated);
    // Lets the blast of the tapped booster finish, so that the second block stands alone.
    Run(2.0f);
    Block();
    Level()->ResetMoveBlockers();
    EXPECT_TRUE(Level()->CanMakeMove());
}

INSTANTIATE_TEST_SUITE_P(Blockers, MovesBlocked,
                         ::testing::Values(Blocker::BlastRunning, Blocker::ChainPending, Blocker::BirdActing));

} // namespace
} // namespace VurOzaCore::test
