/*
 * Tests the badge of the level-collection event: what it shows, when it collapses, how trophies
 * fly into it and how its steps in a sequence end. The fixture builds the badge by hand and
 * connects it to a manager with preferences in memory and popups that only record. A test sets an
 * event with a score and rank, calls the badge, and reads its labels and size. Each step receives
 * callback data, and its completion count shows whether the step ended once, at once or only after
 * a popup closed.
 */
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/Text.h"
#include "framework/kernel/Variable.h"
#include "framework/save/IUserPrefs.h"
#include "meta/events/LevelCollectionEvent.h"
#include "meta/events/LevelCollectionEventManager.h"
#include "screens/events/EventBadge.h"
#include "screens/widgets/RewardObjectFloater.h"

namespace test
{
namespace
{

using TamselMeta::LevelCollectionEvent;

/// Strings in memory; the badge reads only the join popup's shown key.
class MemoryPrefs final : public Vantu::IO::IUserPrefs
{
public:
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override
    {
        // An absent key gives the caller's default, while a stored empty string is returned as it
        // is.
        const auto found = m_strings.find(std::string(key));
        return found != m_strings.end() ? found->second : std::string(defaultValue);
    }
    bool HasString(std::string_view key) override { return m_strings.contains(std::string(key)); }
    void SetString(std::string_view key, std::string_view value) override { m_strings[std::string(key)] = value; }
    std::int32_t GetInt(std::string_view, std::int32_t defaultValue = 0) override { return defaultValue; }
    // Numbers are dropped, and reading one gives the caller's default.
    void SetInt(std::string_view, std::int32_t) override {}
    std::int64_t GetLong(std::string_view, std::int64_t defaultValue = 0) override { return defaultValue; }
    void SetLong(std::string_view, std::int64_t) override {}
    void SetFloat(std::string_view, float) override {}
    float GetFloat(std::string_view, float defaultValue = 0.0f) override { return defaultValue; }
    void Save() override {}
    void DeleteAll() override { m_strings.clear(); }
    void DeleteKey(std::string_view key) override { m_strings.erase(std::string(key)); }
    // Saving does nothing here, so the action is never kept or run and 0 serves as its handle.
    int AddOnBeforeSave(std::function<void()>) override { return 0; }
    void RemoveOnBeforeSave(int) override {}

private:
    std::map<std::string, std::string, std::less<>> m_strings;
};

/// A level-collection manager in which every running event counts the player in.
class AnyPlayerEventManager final : public TamselMeta::LevelCollectionEventManager
{
public:
    // Having a current event is enough; group, score and rank play no part.
    bool IsParticipatingInEvent() const override { return GetCurrentEvent() != nullptr; }
};

/// Records the popups asked for and holds their close actions.
class HeldPopups final : public TamselMeta::IEventPopups
{
public:
    void ShowJoinPopup(TamselMeta::EventManager&, const TamselMeta::Events::Event& event,
                       std::function<void()> onClose) override
    {
        // The prefix tells the two kinds of popup apart in one list, which also keeps their order.
        shown.push_back("join " + event.id);
        closes.push_back(std::move(onClose));
    }
    void ShowLeaderboard(TamselMeta::EventManager&, const std::string& eventId, std::function<void()> onClose) override
    {
        shown.push_back("leaderboard " + eventId);
        closes.push_back(std::move(onClose));
    }
    // Runs the close actions held so far, as if the player had closed those popups.
    void CloseAll()
    {
        // A close action may ask for another popup and so add to the list. Taking the list out
        // first keeps the loop valid, and a popup asked for meanwhile waits for the next call.
        std::vector<std::function<void()>> pending = std::move(closes);
        // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
        closes.clear();
        for (auto& close : pending)
        {
            close();
        }
    }

    std::vector<std::string> shown;
    std::vector<std::function<void()>> closes;
};

// In milliseconds, the unit of the event times.
constexpr std::int64_t HOUR = 3'600'000;
constexpr float TROPHY_STEP_END = EventBadge::TROPHY_STEP_DELAY;
/// Frames of 0.04 s keep every check clear of the 0.15 s steps and of the 0.5 s end.
constexpr float FRAME = 0.04f;

class EventBadgeTest : public ScreensFixture
{
protected:
    EventBadgeTest()
        : m_manager(Runtime().GetAssets().Create<AnyPlayerEventManager>("Events")),
          m_curve(Runtime().GetAssets().Create<Vantu::AnimationCurveVariable>(
              "TrophyCurve", engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)))
    {
        m_manager.UserPrefs = &m_prefs;
        m_manager.Popups = &m_popups;
        // The template builds one flying trophy. Its floater needs the position curve, here a
        // straight line from 0 to 1.
        m_flier = &Runtime().GetTemplates().Register(
            {"Trophy", [this](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::RectTransform& rect = engine::RectTransform::Create(runtime, "Trophy", parent);
                 rect.GetGameObject().AddComponent<RewardObjectFloater>().Position = &m_curve;
                 return rect.GetGameObject();
             }});
        engine::RectTransform& root = engine::RectTransform::Create(Runtime(), "Badge", nullptr);
        // The size the badge must return to after a collapse, which sets it to 0 by 0.
        root.SetSizeDelta({120.0f, 80.0f});
        m_badge = &root.GetGameObject().AddComponent<EventBadge>();
        m_badge->Manager = &m_manager;
        m_badge->Contents = engine::RectTransform::Create(Runtime(), "Contents", &root).GetGameObject();
        m_badge->RankText = engine::RectTransform::Create(Runtime(), "RankText", &root).GetGameObject();
        m_badge->EventNameText = engine::RectTransform::Create(Runtime(), "EventName", &root).GetGameObject();
        m_badge->Rank = Label(root, "Rank");
        m_badge->Trophies = Label(root, "Trophies");
        m_badge->Trophies->GetTransform().SetPosition({0.0f, 300.0f, 0.0f});
        m_badge->TrophyFlier = m_flier;
        m_badge->EventEnded = engine::RectTransform::Create(Runtime(), "Ended", &root).GetGameObject();
        m_badge->EventOngoing = engine::RectTransform::Create(Runtime(), "Ongoing", &root).GetGameObject();
        // The first frame runs only when the badge has its manager, labels and template.
        Runtime().RunFrames(1, 0.04f);
    }

    engine::TextGraphic& Label(engine::RectTransform& parent, const char* name)
    {
        return engine::RectTransform::Create(Runtime(), name, &parent).GetGameObject().AddComponent<engine::RichText>();
    }

    /// One event running for another hour (or ended an hour ago), with that score and rank.
    void SetEvent(std::int32_t score, std::int32_t position, bool ended = false)
    {
        auto event = std::make_shared<LevelCollectionEvent>();
        const std::int64_t now = m_manager.Now();
        event->id = "lc-1";
        event->start = now - 2 * HOUR;
        event->end = ended ? now - HOUR : now + HOUR;
        event->groupId = "g";
        event->score = score;
        event->position = position;
        m_manager.SetEvents({event});
    }
    // The badge takes an event as joined when its id is stored under this key.
    void MarkJoined() { m_prefs.SetString(m_manager.StartShownKey(), "lc-1"); }

    std::string RankShown() const { return m_badge->Rank->GetText(); }
    std::string TrophiesShown() const { return m_badge->Trophies->GetText(); }
    engine::Vector2 Size() const
    {
        return m_badge->GetGameObject().GetComponent<engine::RectTransform>()->GetSizeDelta();
    }

    MemoryPrefs m_prefs;
    HeldPopups m_popups;
    AnyPlayerEventManager& m_manager;
    Vantu::AnimationCurveVariable& m_curve;
    const engine::Template* m_flier = nullptr;
    EventBadge* m_badge = nullptr;
};

// A score and rank with the texts they must give. A position of 0 or below means no rank yet and
// reads "--".
struct TextCase
{
    std::int32_t score;
    std::int32_t position;
    const char* rank;
    const char* trophies;
    bool rankVisible;
};

TEST_F(EventBadgeTest, RankAndPointsReadTheEventAndTheRankCaptionFollowsTheRank)
{
    const std::vector<TextCase> cases = {
        {0, 0, "--", "0", false},
        {4, -1, "--", "4", false},
        {7, 3, "#3", "7", true},
        {12, 1, "#1", "12", true},
    };
    MarkJoined();
    for (const TextCase& entry : cases)
    {
        SCOPED_TRACE(entry.rank + std::string(" ") + entry.trophies);
        SetEvent(entry.score, entry.position);
        // The cases share one event id, so the values last shown are reset before each; otherwise
        // one case would start from the score of the case before.
        m_manager.SetLastShownValues("lc-1", -1, -1);
        m_badge->OnEventUpdate();
        EXPECT_EQ(RankShown(), entry.rank);
        EXPECT_EQ(TrophiesShown(), entry.trophies);
        EXPECT_EQ(m_badge->RankText->ActiveSelf(), entry.rankVisible);
        // The event name fills the place of the rank caption, so exactly one of the two is active.
        EXPECT_EQ(m_badge->EventNameText->ActiveSelf(), !entry.rankVisible);
        EXPECT_TRUE(m_badge->Contents->ActiveSelf());
        EXPECT_EQ(Size(), (engine::Vector2{120.0f, 80.0f}));
        EXPECT_TRUE(m_badge->EventOngoing->ActiveSelf());
        EXPECT_FALSE(m_badge->EventEnded->ActiveSelf());
    }
}

TEST_F(EventBadgeTest, AnEndedEventShowsEndedInsteadOfTheTimeLeft)
{
    MarkJoined();
    SetEvent(3, 2, true);
    m_badge->OnEventUpdate();
    EXPECT_TRUE(m_badge->EventEnded->ActiveSelf());
    EXPECT_FALSE(m_badge->EventOngoing->ActiveSelf());
    // The end changes the time display alone; the rank stays readable.
    EXPECT_EQ(RankShown(), "#2");
}

TEST_F(EventBadgeTest, WithoutAnEventOrBeforeTheJoinTheBadgeCollapses)
{
    m_badge->OnEventUpdate();
    EXPECT_FALSE(m_badge->Contents->ActiveSelf());
    EXPECT_EQ(Size(), (engine::Vector2{0.0f, 0.0f}));
    // The event runs and the manager counts the player in, yet the badge stays collapsed: the
    // stored join key is what opens it, as the lines below show.
    SetEvent(3, 2);
    m_badge->OnEventUpdate();
    EXPECT_EQ(Size(), (engine::Vector2{0.0f, 0.0f}));
    MarkJoined();
    m_badge->OnEventUpdate();
    EXPECT_EQ(Size(), (engine::Vector2{120.0f, 80.0f}));
}

TEST_F(EventBadgeTest, FivePointsFlyFiveTrophiesAndTheStepEndsHalfASecondAfterTheFirst)
{
    MarkJoined();
    SetEvent(5, 4);
    // The badge last showed score 0 and rank 9. The event now has 5 and 4, and the difference of
    // five points gives five trophies.
    m_manager.SetLastShownValues("lc-1", 0, 9);
    int completed = 0;
    TamselMeta::CallbackData step = TamselMeta::CallbackData::Create([&completed] { ++completed; });
    m_badge->UpdateTrophies(&step);
    // The first leaves at once, then one every 0.15 s; the badge keeps the old score meanwhile.
    const std::vector<std::pair<int, int>> flyingAfterFrames = {{0, 1}, {5, 2}, {8, 3}, {12, 4}, {16, 5}};
    int frames = 0;
    for (const auto& [at, flying] : flyingAfterFrames)
    {
        SCOPED_TRACE(at);
        // The table counts frames from the start, so only the difference to the last row is run.
        Runtime().RunFrames(at - frames, FRAME);
        frames = at;
        EXPECT_EQ(m_badge->TrophiesFlying(), flying);
        EXPECT_EQ(TrophiesShown(), "0");
        EXPECT_EQ(RankShown(), "#9");
        // The step's end: 0.5 s after the first left.
        EXPECT_EQ(completed, static_cast<float>(at) * FRAME > TROPHY_STEP_END ? 1 : 0);
    }
    // Another 2.4 s let the last trophy land, and by then the labels have moved on to the new
    // score and rank. The step must not complete a second time.
    Runtime().RunFrames(60, FRAME);
    EXPECT_EQ(m_badge->TrophiesFlying(), 0);
    EXPECT_EQ(TrophiesShown(), "5");
    EXPECT_EQ(RankShown(), "#4");
    EXPECT_EQ(completed, 1);
}

TEST_F(EventBadgeTest, WithoutAnEarlierScoreTheStepShowsTheScoreAndEndsAtOnce)
{
    MarkJoined();
    // No values were shown for this event before, so there is no difference to animate and the
    // score appears without a flight.
    SetEvent(6, 2);
    int completed = 0;
    TamselMeta::CallbackData step = TamselMeta::CallbackData::Create([&completed] { ++completed; });
    m_badge->UpdateTrophies(&step);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(m_badge->TrophiesFlying(), 0);
    EXPECT_EQ(TrophiesShown(), "6");
    // The same callback data is used again, so the count goes from 1 to 2.
    m_badge->EnableUpdates(&step);
    EXPECT_EQ(completed, 2);
}

TEST_F(EventBadgeTest, AnEndedEventsLeaderboardOpensOnceThenTheStepLooksForARunningEvent)
{
    // The player has not joined here, and the leaderboard of the ended event opens all the same.
    SetEvent(8, 2, true);
    int completed = 0;
    TamselMeta::CallbackData step = TamselMeta::CallbackData::Create([&completed] { ++completed; });
    m_badge->ShowJoinEvent(&step);
    EXPECT_EQ(m_popups.shown, (std::vector<std::string>{"leaderboard lc-1"}));
    // The step waits for the popup: it may not end while the leaderboard is open.
    EXPECT_EQ(completed, 0);
    // Closing makes the badge look again, inside this call, and that second look decides how the
    // step ends.
    m_popups.CloseAll();
    // The event still waits unclaimed: the second look does not open it again and ends the step.
    EXPECT_EQ(m_popups.shown.size(), 1u);
    EXPECT_EQ(completed, 1);
}

TEST_F(EventBadgeTest, ARunningEventShowsItsJoinPopupOnceAndTheStepEndsWhenItCloses)
{
    SetEvent(0, 0);
    int completed = 0;
    TamselMeta::CallbackData step = TamselMeta::CallbackData::Create([&completed] { ++completed; });
    m_badge->ShowJoinEvent(&step);
    EXPECT_EQ(m_popups.shown, (std::vector<std::string>{"join lc-1"}));
    EXPECT_EQ(completed, 0);
    m_popups.CloseAll();
    EXPECT_EQ(completed, 1);
    // The test never marks the event as joined itself, so the badge opens because the step
    // recorded it.
    EXPECT_TRUE(m_badge->Contents->ActiveSelf());
    // The join popup has been shown for this event, so a second step opens nothing and ends inside
    // the call.
    m_badge->ShowJoinEvent(&step);
    EXPECT_EQ(m_popups.shown.size(), 1u);
    EXPECT_EQ(completed, 2);
    // A tap with no points yet shows the join popup again; with points, the leaderboard.
    m_badge->ShowLeaderboard();
    SetEvent(2, 5);
    m_badge->ShowLeaderboard();
    // The step asked for the first entry and the two taps for the others. A tap is not held back
    // by the join popup having been shown before.
    EXPECT_EQ(m_popups.shown, (std::vector<std::string>{"join lc-1", "join lc-1", "leaderboard lc-1"}));
}

TEST_F(EventBadgeTest, WithoutAnyEventTheJoinStepCollapsesAndEnds)
{
    int completed = 0;
    TamselMeta::CallbackData step = TamselMeta::CallbackData::Create([&completed] { ++completed; });
    m_badge->ShowJoinEvent(&step);
    // With nothing to show there is no close to wait for, so the step must end by itself or the
    // sequence would stall.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(m_popups.shown.empty());
    EXPECT_EQ(Size(), (engine::Vector2{0.0f, 0.0f}));
}

} // namespace
} // namespace test
