/*
 * Follows reward icons from the registry of targets to their landing. A widget adds a target with
 * an optional point and optional start and arrival actions, and gets an id for removing it again.
 * The targeting component looks up the entry for an item, sends the floater to its point and keeps
 * the entry's count of fliers; the arrival then reaches the actions of the widgets sharing that
 * entry. The floater itself knows nothing of items: it moves along a curve from start to target
 * and calls back when it lands.
 */
#include <cmath>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/Canvas.h"
#include "screens/widgets/RewardObjectFloater.h"
#include "screens/widgets/RewardObjectFloaterTargeting.h"
#include "screens/widgets/RewardObjectTarget.h"
#include "screens/widgets/RewardObjectTargets.h"

namespace test
{
namespace
{

using TamselMeta::ItemType;

class RewardTargetsTest : public ScreensFixture
{
protected:
    RewardObjectTargets& Targets() { return Runtime().GetAssets().Create<RewardObjectTargets>("RewardObjectTargets"); }
};

TEST_F(RewardTargetsTest, TwoWidgetsShareAnEntryWithTheirOwnActionsAndItGoesWithTheLast)
{
    RewardObjectTargets& targets = Targets();
    std::vector<std::string> trace;
    const int bar = targets.AddTarget(ItemType::Currency, "HardCoin", engine::Vector3(10, 20, 0), nullptr,
                                      [&](int count) { trace.push_back("bar " + std::to_string(count)); });
    // The badge gives no point, and the shared entry must keep the bar's (10, 20, 0) instead of
    // losing it.
    const int badge = targets.AddTarget(
        ItemType::Currency, "HardCoin", std::nullopt,
        [&](int count) { trace.push_back("start " + std::to_string(count)); },
        [&](int count) { trace.push_back("badge " + std::to_string(count)); });
    EXPECT_EQ(targets.TargetCount(), 1u);
    // Another id is another entry; ids match exactly.
    EXPECT_EQ(targets.FindTarget(ItemType::Currency, "hardcoin"), nullptr);
    ASSERT_NE(targets.FindTarget(ItemType::Currency, "HardCoin"), nullptr);
    EXPECT_EQ(targets.FindTarget(ItemType::Currency, "HardCoin")->Position, engine::Vector3(10, 20, 0));

    targets.OnStart(ItemType::Currency, "HardCoin", 10);
    targets.OnReachTarget(ItemType::Currency, "HardCoin", 10);
    // The bar has no start action and is skipped there. On arrival the actions run in the order
    // they were added.
    EXPECT_EQ(trace, (std::vector<std::string>{"start 10", "bar 10", "badge 10"}));

    trace.clear();
    targets.RemoveTarget(bar);
    // A repeated removal of the same id must do nothing; above all it must not take the badge's
    // actions with it.
    targets.RemoveTarget(bar);
    targets.OnReachTarget(ItemType::Currency, "HardCoin", 5);
    EXPECT_EQ(trace, (std::vector<std::string>{"badge 5"}));
    targets.RemoveTarget(badge);
    EXPECT_EQ(targets.FindTarget(ItemType::Currency, "HardCoin"), nullptr);
    // Reporting to an entry that is gone is a no-op, so the trace keeps its one line.
    targets.OnReachTarget(ItemType::Currency, "HardCoin", 5);
    EXPECT_EQ(trace.size(), 1u);
}

class FloaterTest : public ScreensFixture
{
protected:
    // The curve runs from (0, 0) to (1, 1), so a flight lasts one second and covers ground in
    // proportion to time.
    FloaterTest()
        : m_position(Runtime().GetAssets().Create<Vantu::AnimationCurveVariable>(
              "Position", engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)))
    {}

    RewardObjectFloater& MakeFloater(engine::Vector3 start)
    {
        engine::GameObject& object = Runtime().CreateGameObject("Floater");
        object.GetTransform().SetPosition(start);
        auto& floater = object.AddComponent<RewardObjectFloater>();
        // Floaters point at the shared variable, so a later change of its curve also reaches a
        // floater already made.
        floater.Position = &m_position;
        return floater;
    }

    Vantu::AnimationCurveVariable& m_position;
};

TEST_F(FloaterTest, WithoutBendTheIconFliesStraightAndLandsOnceTheCurveEnds)
{
    RewardObjectFloater& floater = MakeFloater({0.0f, 0.0f, 0.0f});
    // A Ref turns false once its object is destroyed, which a plain reference could not show.
    engine::Ref<RewardObjectFloater> alive = floater;
    int arrivals = 0;
    // The first flag asks for the bend; the second has the icon destroyed after landing.
    floater.Init(
        {100.0f, 50.0f, 0.0f}, [&] { ++arrivals; }, false, true);
    EXPECT_EQ(floater.Midpoint(), engine::Vector3(50.0f, 25.0f, 0.0f));
    // Fifty steps of 0.02 s lead up to the curve's end at one second without a landing. The target
    // is (100, 50), so a straight path keeps y at half of x throughout.
    for (int frame = 0; frame < 50; ++frame)
    {
        Runtime().Step(0.02f);
        const engine::Vector3 at = floater.GetTransform().GetPosition();
        ASSERT_NEAR(at.y, at.x * 0.5f, 1e-3f) << "frame " << frame;
    }
    EXPECT_EQ(arrivals, 0);
    // Three further steps pass the end despite rounding in the summed time, and the landing must
    // be reported once, not once per frame.
    Runtime().RunFrames(3, 0.02f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(alive);
}

TEST_F(FloaterTest, EqualStartAndTargetStayPutWithoutNaN)
{
    RewardObjectFloater& floater = MakeFloater({5.0f, 5.0f, 0.0f});
    // The bend is on, yet start and target coincide, so there is no direction to bend away from;
    // dividing by that zero length would give NaN. The empty landing action must be accepted too.
    floater.Init({5.0f, 5.0f, 0.0f}, nullptr, true, false);
    Runtime().RunFrames(10, 0.02f);
    const engine::Vector3 at = floater.GetTransform().GetPosition();
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y));
    EXPECT_EQ(at, engine::Vector3(5.0f, 5.0f, 0.0f));
    // Sixty frames in all make 1.2 s, past the curve's end. The icon is kept after landing here,
    // so it can still be asked.
    Runtime().RunFrames(50, 0.02f);
    EXPECT_FALSE(floater.IsFlying());
}

TEST_F(FloaterTest, APositionCurveWithoutKeysLandsAtOnce)
{
    RewardObjectFloater& floater = MakeFloater({0.0f, 0.0f, 0.0f});
    // A curve without keys has no last key to take a duration from, so the flight must end on the
    // first step instead of never.
    m_position.SetCurrentValue(engine::AnimationCurve());
    int arrivals = 0;
    floater.Init(
        {10.0f, 0.0f, 0.0f}, [&] { ++arrivals; }, false, false);
    Runtime().Step();
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(floater.IsFlying());
}

TEST_F(FloaterTest, TheBendPushesTheMidpointSideways)
{
    // The bend is a share of the distance: 0.5 of 10 moves the point 5 sideways. The last argument
    // scales the way to the middle, so 1.0 gives x = 5 and 0.5 gives x = 2.5.
    const engine::Vector3 mid = RewardObjectFloater::Midpoint({0, 0, 0}, {10, 0, 0}, 0.5f, 1.0f);
    EXPECT_EQ(mid, engine::Vector3(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(RewardObjectFloater::Midpoint({0, 0, 0}, {10, 0, 0}, 0.0f, 0.5f), engine::Vector3(2.5f, 0.0f, 0.0f));
}

} // namespace
} // namespace test

namespace test
{
namespace
{

class FloaterTargetingTest : public ScreensFixture
{
protected:
    // This curve ends after half a second, so 40 frames of 0.02 s, 0.8 s in all, cover a whole
    // flight.
    FloaterTargetingTest()
        : m_targets(Runtime().GetAssets().Create<RewardObjectTargets>("RewardObjectTargets")),
          m_position(Runtime().GetAssets().Create<Vantu::AnimationCurveVariable>(
              "Position", engine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f)))
    {
        m_canvas = &engine::RectTransform::Create(Runtime(), "Canvas");
        m_canvas->GetGameObject().AddComponent<engine::Canvas>();
    }

    engine::GameObject& Icon()
    {
        engine::RectTransform& icon = engine::RectTransform::Create(Runtime(), "Icon", m_canvas);
        icon.GetGameObject().AddComponent<RewardObjectFloater>().Position = &m_position;
        icon.GetGameObject().AddComponent<RewardObjectFloaterTargeting>().Targets = &m_targets;
        return icon.GetGameObject();
    }

    RewardObjectTargets& m_targets;
    Vantu::AnimationCurveVariable& m_position;
    engine::RectTransform* m_canvas = nullptr;
};

TEST_F(FloaterTargetingTest, AnIconFliesToThePublishedPointAndIsCountedInFlightAndOnArrival)
{
    std::vector<int> arrivals;
    m_targets.AddTarget(ItemType::Currency, "HardCoin", engine::Vector3(100.0f, 200.0f, 0.0f), nullptr,
                        [&](int count) { arrivals.push_back(count); });
    engine::GameObject& icon = Icon();
    auto* targeting = icon.GetComponent<RewardObjectFloaterTargeting>();
    // Init has to succeed before Run, because it finds the point to fly to.
    ASSERT_TRUE(targeting->Init(ItemType::Currency, "HardCoin", 10));
    EXPECT_EQ(targeting->TargetPosition(), engine::Vector3(100.0f, 200.0f, 0.0f));
    int done = 0;
    targeting->Run([&] { ++done; });
    // Counted as soon as Run returns, before a frame has passed, so a widget can hold its display
    // from the start.
    EXPECT_EQ(m_targets.FindTarget(ItemType::Currency, "HardCoin")->FliersActive, 1);
    Runtime().RunFrames(40, 0.02f);
    EXPECT_EQ(arrivals, (std::vector<int>{10}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m_targets.FindTarget(ItemType::Currency, "HardCoin")->FliersActive, 0);
}

TEST_F(FloaterTargetingTest, WithoutAPublishedPointOrAKnownTypeTheIconIsNotFlown)
{
    // The entry exists but has no point, and Init must refuse it with a warning that no target is
    // in the scene.
    m_targets.AddTarget(ItemType::Currency, "HardCoin", std::nullopt);
    engine::GameObject& unpublished = Icon();
    EXPECT_FALSE(unpublished.GetComponent<RewardObjectFloaterTargeting>()->Init(ItemType::Currency, "HardCoin", 1));
    EXPECT_TRUE(Log().Contains("No RewardObject target in scene: Currency:HardCoin", engine::LogType::Warning));

    // Held as a Ref because Setup disposes of an icon whose item type it does not know.
    engine::Ref<engine::GameObject> unknown = Icon();
    RewardObjectFloaterTargeting::Setup(*unknown, TamselMeta::InventoryItemStacked("Gems", "Ruby", 3), m_canvas);
    Runtime().Step();
    EXPECT_FALSE(unknown);
    EXPECT_TRUE(Log().Contains("[RewardObjectFloaterTargeting] Unknown item type: Gems", engine::LogType::Error));
}

TEST_F(FloaterTargetingTest, AWidgetPublishesItsScreenPointAFrameLaterAndKeepsOthersActionsWhenDisabled)
{
    int barArrivals = 0;
    // Added without a point, so a position found later can only come from the chip.
    const int bar =
        m_targets.AddTarget(ItemType::Currency, "HardCoin", std::nullopt, nullptr, [&](int) { ++barArrivals; });
    engine::RectTransform& chip = engine::RectTransform::Create(Runtime(), "Chip", m_canvas);
    chip.SetAnchoredPosition({40.0f, -30.0f});
    auto& widget = chip.GetGameObject().AddComponent<RewardObjectTarget>();
    // Setting the fields after the component is added is early enough, since the point is
    // published in a later frame.
    widget.itemId = "HardCoin";
    widget.Targets = &m_targets;
    EXPECT_FALSE(m_targets.FindTarget(ItemType::Currency, "HardCoin")->Position.has_value());
    Runtime().RunFrames(2);
    ASSERT_TRUE(widget.IsPublished());
    // The published point is the transform's position, not the anchored (40, -30) set above.
    EXPECT_EQ(*m_targets.FindTarget(ItemType::Currency, "HardCoin")->Position, chip.GetTransform().GetPosition());
    // Disabling withdraws the chip's share of the entry; the bar's action must stay and still run.
    chip.GetGameObject().SetActive(false);
    EXPECT_FALSE(widget.IsPublished());
    ASSERT_NE(m_targets.FindTarget(ItemType::Currency, "HardCoin"), nullptr) << "the bar still listens";
    m_targets.OnReachTarget(ItemType::Currency, "HardCoin", 5);
    EXPECT_EQ(barArrivals, 1);
    m_targets.RemoveTarget(bar);
    EXPECT_EQ(m_targets.FindTarget(ItemType::Currency, "HardCoin"), nullptr);
}

} // namespace
} // namespace test
