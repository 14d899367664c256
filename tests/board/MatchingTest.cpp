/*
 * Covers how a tapped ball gathers its group, whom the match tells and in what order, and how
 * shuffles and blasts treat the balls. The fixture clears the board and subscribes a listener to
 * the matched channel; that listener and the spy neighbours write into one shared log, so the
 * order of the lines is the order of the calls. Neighbours are told first, then the matched event
 * goes out with the group still on the board, and the balls pop last.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/balls/Interactable.h"
#include "board/services/InGameFlyerManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "framework/events/GameEvent.h"
#include "level/data/GameplayEventPayloads.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::Matchable;

/// A level object next to the balls that writes down what it was told, into a shared log.
class SpyNeighbour : public VurOzaCore::Interactable
{
public:
    // Points at the fixture's log and must be set before any match, since the callback writes
    // through it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnMatchInNeighbor(int matchIndex) override { log->push_back("neighbour " + std::to_string(matchIndex)); }
};

/// Listens to the matched channel and checks the group is still on the board during the raise.
class SpyListener : public engine::Component
{
public:
    std::vector<std::string>* log = nullptr;
    std::vector<VurOzaCore::MatchablesMatched> payloads;
    // Once false it stays false, so a single missing ball in any raise is still visible at the
    // end.
    bool groupOnBoard = true;
    void OnMatched(VurOzaCore::MatchablesMatched* data)
    {
        payloads.push_back(*data);
        for (const engine::Ref<engine::GameObject>& object : data->matched)
        {
            groupOnBoard = groupOnBoard && object && object->ActiveInHierarchy();
        }
        log->push_back("matched " + std::to_string(data->amount));
    }
};

class MatchingTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        ClearBoard();
        engine::GameObject& object = Runtime().CreateGameObject("Listener");
        m_listener = &object.AddComponent<SpyListener>();
        m_listener->log = &m_log;
        m_subscription.SetListenEvent(Matches().matchablesMatchedEvent.Get());
        m_subscription.Response().Add(*m_listener, "OnMatched", &SpyListener::OnMatched);
        m_subscription.StartListening(*m_listener);
    }
    // Listening ends here, while the runtime and the listener component still exist.
    void TearDown() override { m_subscription.StopListening(); }

    SpyNeighbour& PlaceNeighbour(float x, float y)
    {
        engine::GameObject& object = Runtime().CreateGameObject("Neighbour", Level()->PlayAreaRoot());
        object.GetTransform().SetPosition({x, y, 0.0f});
        object.AddComponent<engine::CircleCollider2D>().SetRadius(BoardContent::BALL_RADIUS);
        auto& spy = object.AddComponent<SpyNeighbour>();
        spy.log = &m_log;
        // No frame runs between placing and matching, so the collider's new position is passed to
        // physics by hand; otherwise a touch query could still see the old one.
        Runtime().GetServer<engine::Physics2D>().SyncTransforms();
        return spy;
    }

    std::vector<std::string> m_log;
    SpyListener* m_listener = nullptr;
    Vantu::GameEventListener m_subscription;
};

// Distance between the centres of two balls that just touch; PlaceRow sets its balls this far
// apart.
constexpr float D = 2.0f * BoardContent::BALL_RADIUS;

TEST_F(MatchingTest, ASingleBallMakesNoEventAndUsesNoMove)
{
    Matchable& ball = PlaceBall(0, 0.0f, 0.0f);
    // Touches the tapped ball but has another colour, so the group stays at one and no move is
    // spent.
    PlaceBall(1, D, 0.0f);
    const int moves = MovesLeft();
    EXPECT_FALSE(Matches().TryMatch(ball));
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(MovesLeft(), moves);
    EXPECT_TRUE(ball.GetGameObject().ActiveInHierarchy());
}

TEST_F(MatchingTest, TwoTouchingBallsPopAfterTheListenersRan)
{
    const std::vector<Matchable*> row = PlaceRow({2, 2}, 0.0f, 0.0f);
    const engine::Ref<Matchable> first(row[0]), second(row[1]);
    const int moves = MovesLeft();
    // The right ball is tapped on purpose: the payload must list it first although it was placed
    // second.
    ASSERT_TRUE(Matches().TryMatch(*row[1]));
    ASSERT_EQ(m_listener->payloads.size(), 1u);
    const VurOzaCore::MatchablesMatched& payload = m_listener->payloads[0];
    EXPECT_EQ(payload.matchIndex, 2);
    EXPECT_EQ(payload.amount, 2);
    EXPECT_EQ(payload.matched.front(), &second->GetGameObject()) << "the tapped ball comes first";
    EXPECT_TRUE(m_listener->groupOnBoard);
    EXPECT_TRUE(Popped(first));
    EXPECT_TRUE(Popped(second));
    EXPECT_EQ(MovesLeft(), moves - 1);
    EXPECT_EQ(LiveCount(), 0);
}

TEST_F(MatchingTest, AChainedBallNeitherJoinsNorPassesTheGroupOn)
{
    // 0 0 [0 chained] 0 0: the tap on the left part leaves the chained ball and the right part.
    const std::vector<Matchable*> row = PlaceRow({0, 0, 0, 0, 0}, 0.0f, 0.0f);
    row[2]->SetChained(true);
    // Sits at 5D and touches just the last ball of the right part, at 4D. If the group leaked past
    // the chain, the log would gain a neighbour line before the matched one.
    SpyNeighbour& beyond = PlaceNeighbour(5.0f * D, 0.0f);
    (void)beyond;
    std::vector<Matchable*> group;
    // Fills the group, starting with the ball it was given, and returns the level objects touched.
    // It pops nothing, so FindMatch below still finds the same two balls.
    const std::vector<VurOzaCore::Interactable*> touched = Matches().FindTouchingMatchables(*row[0], group);
    EXPECT_EQ(group, (std::vector<Matchable*>{row[0], row[1]}));
    EXPECT_TRUE(touched.empty()) << "a chained ball is no level object to tell";
    ASSERT_TRUE(Matches().FindMatch(*row[0]));
    EXPECT_TRUE(row[2]->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(row[3]->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(m_log, (std::vector<std::string>{"matched 2"}));
}

TEST_F(MatchingTest, EachTouchedObjectIsToldOnceBeforeTheMatchedEvent)
{
    // Two balls both touch one neighbour above them, another neighbour sits at the end of the row.
    PlaceRow({4, 4, 4}, 0.0f, 0.0f);
    // Lies between the balls at 0 and D: sqrt(0.5² + 0.85²) is about 0.986, so both centres are a
    // little under D away and both touch it. It must still be told once, which gives two neighbour
    // lines in the log and not three.
    PlaceNeighbour(0.5f * D, 0.85f * D);
    PlaceNeighbour(3.0f * D, 0.0f);
    // Same colour but out of reach, so colour alone must not draw it into the group.
    PlaceBall(4, -4.0f, 0.0f);
    std::vector<Matchable*> group;
    Matchable* tapped = Matches().GetAllMatchables()[0];
    ASSERT_TRUE(Matches().FindMatch(*tapped));
    EXPECT_EQ(m_log, (std::vector<std::string>{"neighbour 4", "neighbour 4", "matched 3"}));
    EXPECT_EQ(LiveCount(), 1) << "the far ball of the colour stays";
}

TEST_F(MatchingTest, NoMoveMayBeMadeOnceTheLevelStopped)
{
    const std::vector<Matchable*> row = PlaceRow({1, 1}, 0.0f, 0.0f);
    Level()->LevelFailed();
    EXPECT_FALSE(Matches().TryMatch(*row[0]));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(MatchingTest, ShuffleKeepsColourAndMagicCounts)
{
    const std::vector<int> colours{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 0, 3, 3, 5, 1, 2, 2};
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        // Lays 20 balls out five to a row. Ball 7 is chained, balls 3 and 9 are magic.
        PlaceBall(colours[i], static_cast<float>(i % 5) * 1.2f, static_cast<float>(i / 5) * 1.2f, i == 7,
                  i == 3 || i == 9);
    }
    // Slots 0 to 5 count the balls of each colour, slot 6 the magic ones. The board above gives 4,
    // 3, 4, 4, 2, 3 and 2 magic.
    auto census = [this] {
        std::vector<int> counts(7, 0);
        for (const Matchable* ball : Matches().GetAllMatchables())
        {
            ++counts[static_cast<std::size_t>(ball->Index())];
            counts[6] += ball->IsMagic() ? 1 : 0;
        }
        return counts;
    };
    const std::vector<int> before = census();
    const int chainedColour = Matches().GetAllMatchables()[7]->Index();
    Matches().Shuffle();
    // Read right after the call, so the new colours must be in place before the shuffle's flights
    // have ended; the second of running time below is for those flights.
    EXPECT_EQ(census(), before);
    EXPECT_EQ(Matches().GetAllMatchables()[7]->Index(), chainedColour) << "chained balls keep their colour";
    Runtime().RunFor(1.0f, FRAME);
    EXPECT_EQ(Level()->ingameFlyerManager->ActiveFlights(), 0);
}

TEST_F(MatchingTest, ShuffleOfFewBallsOnlySortsColours)
{
    PlaceRow({3, 1, 2, 0}, 0.0f, 2.0f);
    Matches().Shuffle();
    std::vector<int> colours;
    for (const Matchable* ball : Matches().GetAllMatchables())
    {
        colours.push_back(ball->Index());
    }
    // The colours 3, 1, 2, 0 come out ascending in list order, a fixed result that needs no random
    // seed.
    EXPECT_EQ(colours, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(MatchingTest, ABlastBreaksAChainFirstAndPopsTheBallNext)
{
    const engine::Ref<Matchable> ball(&PlaceBall(5, 0.0f, 0.0f, true));
    // The chain takes the whole first blast: the ball is freed but stays on the board, and it
    // needs a second one to pop.
    ball->OnBlast();
    EXPECT_FALSE(ball->Chained());
    EXPECT_TRUE(ball->GetGameObject().ActiveInHierarchy());
    ball->OnBlast();
    EXPECT_TRUE(Popped(ball));
    EXPECT_EQ(LiveCount(), 0);
}

} // namespace
} // namespace VurOzaCore::test
