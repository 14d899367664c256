/*
 * Plays the core game's flow through CoreManager: loading a level, winning, failing, running out
 * of moves, lives or coins, and going back to the map. A typical test loads a level, ends it with
 * a call on the manager, presses popup buttons through PressOn, and then reads lives, coins,
 * events, sounds or analytics. Tests that change scene run CLOUD_FRAMES before they look at the
 * result. By default leaving a level asks the program to quit, so tests that go on to the map
 * first clear quitAfterLevel on the FlowExits asset.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/ButtonAudio.h"
#include "audio/MorvuMusicEngine.h"
#include "content/builders/UIBuilders.h"
#include "content/flow/FlowExits.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "flow/FlowFixture.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/runtime/LevelGoals.h"
#include "meta/PlayerStatistics.h"
#include "screens/level/LevelCompletePopup.h"
#include "screens/level/LevelFailPopup.h"
#include "screens/level/LevelGoalsPopup.h"
#include "screens/level/OutOfCoinsPopup.h"
#include "screens/level/OutOfLivesPopup.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/level/PausePopup.h"

namespace
{

using VurOzaCore::CoreManager;
using VurOzaCore::LevelType;
using VurOzaCore::LoadCoreLevel;

/// Counts the raises of one channel.
class RaiseCounter : public engine::Asset
{
public:
    int count = 0;
    int lastAmount = 0;
    void Hit() { ++count; }
    // A raise without a payload still counts and sets lastAmount to 0, so an amount from an
    // earlier raise cannot be mistaken for it.
    void HitWith(VurOzaCore::GenericAmount* amount)
    {
        ++count;
        lastAmount = amount != nullptr ? amount->amount : 0;
    }
};

// Adds event counting to the flow fixture. The counters are created in the runtime's asset store,
// while the listeners that feed them are held here.
class CoreManagerFlowTest : public VurOzaCore::test::FlowFixture
{
protected:
    /// A counter of the named channel's raises from now on.
    RaiseCounter& Count(const char* channel, bool withAmount = false)
    {
        auto& counter = m_runtime->GetAssets().Create<RaiseCounter>(std::string(channel) + "Counter");
        auto& listener = *m_listeners.emplace_back(std::make_unique<Vantu::GameEventListener>());
        listener.SetListenEvent(m_runtime->GetAssets().Find<Vantu::GameEvent>(channel));
        if (withAmount)
        {
            // Pass withAmount for a channel that raises a GenericAmount when the test needs the
            // value; the other branch counts raises and ignores what they carry.
            listener.Response().Add(counter, "HitWith", &RaiseCounter::HitWith);
        }
        else
        {
            listener.Response().Add(counter, "Hit", &RaiseCounter::Hit);
        }
        // Listening starts after the channel and the response are set. Earlier raises are missed,
        // so a test calls Count just before the step it measures and leaves out what the boot or a
        // load raised.
        listener.StartListening(counter);
        return counter;
    }

    // Held by pointer so that a listener keeps its address when a later Count makes the vector
    // grow.
    std::vector<std::unique_ptr<Vantu::GameEventListener>> m_listeners;
};

TEST_F(CoreManagerFlowTest, TheBootCopiesTheBuiltInPacksAndReportsTheManagerReady)
{
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsInit());
    // A lower bound, so adding built-in levels does not break the test.
    EXPECT_GE(manager->TotalLevelCount(), 10);
    const VurOzaCore::LevelPackStore& store = std::as_const(*manager).Store();
    EXPECT_TRUE(std::filesystem::exists(store.Root() / "LevelPack" / "LevelPack1.zip"));
    EXPECT_FALSE(store.UseVosselLevelAssets());
}

TEST_F(CoreManagerFlowTest, ALoadedLevelCostsALifeAndAWinGivesItBack)
{
    const int livesBefore = lives->GetLives(false);
    VurOzaCore::VurOzaLevel* level = Load(LoadCoreLevel::Create(inventory->GetCurrentLevel(), "", LevelType::Saga));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(lives->GetLives(false), livesBefore - 1);
    // The attempt is counted when the level loads, not when it ends.
    EXPECT_EQ(manager->LastLevelRetryCount(), 1);
    // Read before the win, which moves the saga on; the popup below must still show this number.
    const int saga = inventory->GetSagaLevel();

    manager->LevelCompleted();
    // The load took one life and the win returns it, so a won level costs nothing overall.
    EXPECT_EQ(lives->GetLives(false), livesBefore);
    EXPECT_EQ(inventory->GetSagaLevel(), saga + 1);
    EXPECT_EQ(operations->QueueSize(), 1);
    EXPECT_EQ(manager->LastLevelRetryCount(), 0);
    EXPECT_EQ(manager->ExitScreen, CoreManager::Screens::Completed);
    EXPECT_EQ(SummariesSent(), 1);
    ASSERT_NE(Open<LevelCompletePopup>(), nullptr);
    // The number is read before the operation moves the saga on.
    EXPECT_EQ(Open<LevelCompletePopup>()->LevelNumber(), saga);
    EXPECT_EQ(Open<LevelCompletePopup>()->LevelNumberText->GetText(), "Level " + std::to_string(saga));

    PressOn<LevelCompletePopup>([](LevelCompletePopup& popup) { popup.ContinueClicked(); });
    EXPECT_TRUE(QuitRequested()); // the exit channel ends the run until the map exists
}

TEST_F(CoreManagerFlowTest, AnEnteredLevelStartsTheGameAmbienceOnce)
{
    // Counts every post in the record and not the sounds still playing, so a second start would
    // show even if the first had already stopped.
    const auto ambiences = [this] {
        const std::vector<std::string> posted = m_runtime->GetServer<engine::AudioMiddleware>().PostedEventNames();
        return std::count(posted.begin(), posted.end(), "ambiences/enter_game");
    };
    EXPECT_EQ(ambiences(), 0);
    ASSERT_NE(Load(LoadCoreLevel::Create(1, "", LevelType::Saga)), nullptr);
    EXPECT_EQ(ambiences(), 1);
}

TEST_F(CoreManagerFlowTest, TheMapStopsTheLevelsAmbienceSoNoCopyOutlivesItsLevel)
{
    // With this off, leaving the level opens the map and the run continues, which the repeated
    // cycles need.
    m_runtime->GetAssets().Find<FlowExits>("FlowExits")->quitAfterLevel = false;
    auto& audio = m_runtime->GetServer<engine::AudioMiddleware>();
    // Several cycles are needed to see a leak: an ambience left over from one level would make the
    // count 2 in the next.
    for (int cycle = 1; cycle <= 3; ++cycle)
    {
        SCOPED_TRACE(cycle);
        ASSERT_NE(Load(LoadCoreLevel::Create(1, "", LevelType::Saga)), nullptr);
        EXPECT_EQ(audio.InstanceCount("ambiences/enter_game"), 1);
        manager->LevelFailed(true, CoreManager::Screens::Failed);
        // The second button of the fail popup gives up and leads to the map; the first one
        // retries.
        PressOn<LevelFailPopup>([](LevelFailPopup& popup) { popup.Button2Clicked(); });
        Frames(CLOUD_FRAMES);
        ASSERT_EQ(m_runtime->GetSceneManager().GetActiveScene().GetName(), "Map");
        EXPECT_EQ(audio.InstanceCount("ambiences/enter_game"), 0);
    }
}

TEST_F(CoreManagerFlowTest, BoostersActivatedInTheLevelAreCountedForItsLevelOperation)
{
    ASSERT_NE(Load(LoadCoreLevel::Create(1, "", LevelType::Saga)), nullptr);
    auto* activated = m_runtime->GetAssets().Find<Vantu::GameEvent>("BoosterActivatedEvent");
    ASSERT_NE(activated, nullptr);
    // One Horizontal and two Circle activations, raised straight on the channel, must come out as
    // 1 in tolberBoosters and 2 in kabboBoosters.
    for (auto flag :
         {VurOzaCore::BoosterKind::Horizontal, VurOzaCore::BoosterKind::Circle, VurOzaCore::BoosterKind::Circle})
    {
        auto payload = VurOzaCore::BoosterActivated::Create(nullptr, false, flag);
        activated->Raise(nullptr, payload);
    }
    const auto* statistics = m_runtime->GetAssets().Find<TamselMeta::PlayerStatistics>("PlayerStatistics");
    ASSERT_NE(statistics, nullptr);
    const TamselMeta::LevelStatistics counts = statistics->LevelOperationStatistics();
    EXPECT_EQ(counts.at("tolberBoosters"), 1);
    // The lookup throws on a missing key, so a kind that was not used has to be reported as zero
    // and not left out.
    EXPECT_EQ(counts.at("zippetBoosters"), 0);
    EXPECT_EQ(counts.at("kabboBoosters"), 2);
}

TEST_F(CoreManagerFlowTest, EveryButtonOfAPopupClicksAndAWayBackSoundsAsOne)
{
    ASSERT_NE(Load(LoadCoreLevel::Create(1, "", LevelType::Saga)), nullptr);
    manager->LevelFailed(true, CoreManager::Screens::Failed);
    Frames(30);
    LevelFailPopup* popup = Open<LevelFailPopup>();
    ASSERT_NE(popup, nullptr);
    const std::vector<engine::Button*> buttons = popup->GetGameObject().GetComponentsInChildren<engine::Button>();
    // An empty list would let the loop below pass without checking anything, and front() needs at
    // least one button.
    ASSERT_FALSE(buttons.empty());
    for (engine::Button* button : buttons)
    {
        EXPECT_NE(button->GetComponent<AudioWrappers::ButtonAudio>(), nullptr) << button->GetGameObject().GetName();
    }
    auto& audio = m_runtime->GetServer<engine::AudioMiddleware>();
    // Drops the sounds posted by the load and the popup's opening, so the select sound found below
    // can come only from the click.
    audio.ClearRecord();
    engine::PointerEventData click;
    buttons.front()->OnPointerClick(click);
    const std::vector<std::string> posted = audio.PostedEventNames();
    EXPECT_NE(std::find(posted.begin(), posted.end(), "ui/ui_select"), posted.end());

    // The caption is "Close" in all three cases, so the sound must follow the object's name: Close
    // and Cancel sound like a way back, Continue like a selection.
    for (const char* name : {"Close", "Cancel", "Continue"})
    {
        engine::RectTransform& built =
            UIBuild::Button(*m_runtime, name, nullptr, {}, {100.0f, 50.0f}, engine::Color{}, "Close", [] {});
        const auto* sound = built.GetGameObject().GetComponent<AudioWrappers::ButtonAudio>();
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->buttonSound, std::string_view(name) == "Continue"
                                          ? AudioWrappers::ButtonAudio::ButtonSound::Select
                                          : AudioWrappers::ButtonAudio::ButtonSound::Back)
            << name;
    }
}

TEST_F(CoreManagerFlowTest, AMovingPlatformRunsItsEngineSoundWhileItsLevelPlays)
{
    auto& audio = m_runtime->GetServer<engine::AudioMiddleware>();
    // Checked before the load, so the instance found later belongs to this level and not to the
    // boot.
    EXPECT_EQ(audio.InstanceCount("gameplay/platform_engine"), 0);
    // Level 17 holds the one moving platform of the built-in levels.
    ASSERT_NE(Load(LoadCoreLevel::Create(17, "", LevelType::Saga)), nullptr);
    Frames(5);
    EXPECT_EQ(audio.InstanceCount("gameplay/platform_engine"), 1);
}

TEST_F(CoreManagerFlowTest, ThePausesMuteSwitchesAreHeardAtOnce)
{
    ASSERT_NE(Load(LoadCoreLevel::Create(1, "", LevelType::Saga)), nullptr);
    PausePopup* pause = Vantu::UI::PopupHost::Show<PausePopup>();
    ASSERT_NE(pause, nullptr);
    Frames(30);
    auto& audio = m_runtime->GetServer<engine::AudioMiddleware>();
    // Reads the record to its end and keeps the newest value of the parameter. The result is -1 if
    // it was never set, which cannot be confused with 0 for muted or 1 for audible.
    const auto lastMute = [&audio](const char* parameter) {
        float value = -1.0f;
        for (const engine::AudioRecordEntry& entry : audio.Record())
        {
            if (entry.kind == engine::AudioRecordEntry::Kind::Parameter && entry.detail == parameter)
            {
                value = entry.value;
            }
        }
        return value;
    };
    // No frame runs between a toggle and its check, so the parameter has to be sent within the
    // call itself.
    pause->ToggleMusic();
    EXPECT_EQ(lastMute("mute_music"), 0.0f) << "the music is silenced in the same frame";
    pause->ToggleSfx();
    EXPECT_EQ(lastMute("mute_sfx"), 0.0f);
    pause->ToggleMusic();
    EXPECT_EQ(lastMute("mute_music"), 1.0f);
}

// Each case names content that must be counted at least once in that level. Other content in the
// level is not checked, so the lists need not be complete.
TEST_F(CoreManagerFlowTest, TheMusicHearsWhatTheLevelHolds)
{
    struct Case
    {
        int level;
        std::vector<const char*> held;
    };
    const std::vector<Case> cases = {
        {14, {"LEVELCONTENT_Jelly"}},
        {17, {"LEVELCONTENT_GlassPane", "LEVELCONTENT_DynamicPlatform"}},
        {22, {"LEVELCONTENT_PaintBall", "LEVELCONTENT_PaintSystem"}},
        {27, {"LEVELCONTENT_Jelly", "LEVELCONTENT_NestedDestroyable"}},
    };
    m_runtime->GetAssets().Find<FlowExits>("FlowExits")->quitAfterLevel = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        ASSERT_NE(Load(LoadCoreLevel::Create(c.level, "", LevelType::Saga)), nullptr);
        Frames(2);
        // Looked up again for each case, because the previous round left its level for the map.
        const auto* music = m_runtime->FindObjectOfType<Vantu::MorvuMusicEngine>(true);
        ASSERT_NE(music, nullptr);
        const std::map<std::string, int>& counts = music->LevelContentCounts();
        for (const char* name : c.held)
        {
            // The contains check keeps the lookup from throwing, so a missing name is reported as
            // a failure with that name.
            EXPECT_GT(counts.contains(name) ? counts.at(name) : 0, 0) << name;
        }
        manager->LevelFailed(true, CoreManager::Screens::Failed);
        // Giving up returns to the map, so each case loads its level from the same place.
        PressOn<LevelFailPopup>([](LevelFailPopup& popup) { popup.Button2Clicked(); });
        Frames(CLOUD_FRAMES);
    }
}

TEST_F(CoreManagerFlowTest, WithoutALifeNothingLoadsAndTheOutOfLivesPopupOpens)
{
    SetLives(0);
    // Calls the manager directly, since the load is expected to be refused and leaves no level
    // behind.
    manager->LoadSagaLevel();
    Frames(10);
    EXPECT_EQ(manager->VurOzaLevelInstance(), nullptr);
    EXPECT_NE(Open<OutOfLivesPopup>(), nullptr);
}

TEST_F(CoreManagerFlowTest, OutOfLivesAtALoadLeadsBackToTheMapOrIntoTheLevelAfterARefill)
{
    struct Case
    {
        const char* name;
        bool refill;
    };
    // Both rounds share one runtime, so going back in the first must not end the run before the
    // refill is tried.
    m_runtime->GetAssets().Find<FlowExits>("FlowExits")->quitAfterLevel = false;
    for (const Case& c : {Case{"back", false}, Case{"refill", true}})
    {
        SCOPED_TRACE(c.name);
        // Set again in each round, as the outcome of one must not decide whether the next finds a
        // life.
        SetLives(0);
        const int coins = inventory->GetCoins();
        // As the splash of a new player or a retry would: the load finds no life.
        manager->LoadSagaLevel();
        PressOn<OutOfLivesPopup>(
            [&c](OutOfLivesPopup& popup) { c.refill ? popup.Button1Clicked() : popup.Button2Clicked(); });
        Frames(CLOUD_FRAMES);
        EXPECT_FALSE(QuitRequested());
        if (c.refill)
        {
            ASSERT_NE(manager->VurOzaLevelInstance(), nullptr);
            // The refill brings the lives to the maximum, and the load that was waiting then takes
            // one.
            EXPECT_EQ(lives->GetLives(false), TamselMeta::LifeManager::MAX_LIVES - 1);
            EXPECT_LT(inventory->GetCoins(), coins);
        }
        else
        {
            EXPECT_EQ(m_runtime->GetSceneManager().GetActiveScene().GetName(), "Map");
            // Going back must cost nothing, while the refill above has to lower the coins.
            EXPECT_EQ(inventory->GetCoins(), coins);
        }
    }
}

TEST_F(CoreManagerFlowTest, AFailedLoadCostsNoLifeAndAbandons)
{
    const int livesBefore = lives->GetLives(false);
    // Registered on its own listener, so it goes on counting after the exit listeners below are
    // stopped.
    RaiseCounter& abandoned = Count("AbandonLevelEvent");
    // Heard here alone, the abandon does not end the run.
    for (Vantu::GameEventListener& listener : m_runtime->GetAssets().Find<FlowExits>("FlowExits")->listeners)
    {
        listener.StopListening();
    }
    // No pack holds a level 900, so the load fails for want of a level text. A life is charged for
    // a level that really loads, which is why the count below must not change.
    manager->LoadCoreLevel(LoadCoreLevel::Create(900, "", LevelType::EditorMode));
    Frames(CLOUD_FRAMES);
    EXPECT_EQ(lives->GetLives(false), livesBefore);
    EXPECT_TRUE(m_log.ContainsAnywhere("[CoreManager] Level 900 cannot be played (there is no level text (the level, "
                                       "or its pack, is missing or cannot be read)); the level is abandoned"));
    EXPECT_EQ(abandoned.count, 1);
}

TEST_F(CoreManagerFlowTest, RetryWithTheLastLifeGoesThroughOutOfLivesAndBackWithoutASecondSummary)
{
    // The load takes this one life, so the level is played with none left and a retry cannot start
    // straight away.
    SetLives(1);
    ASSERT_NE(Load(LoadCoreLevel::Create(1, "", LevelType::Saga)), nullptr);
    EXPECT_EQ(lives->GetLives(false), 0);
    RaiseCounter& outOfLives = Count("LevelFailOutOfLivesEvent");

    manager->LevelFailed(true, CoreManager::Screens::Failed);
    EXPECT_EQ(SummariesSent(), 1);
    // The out-of-lives channel is raised by the fail itself, before the player asks for a retry.
    EXPECT_EQ(outOfLives.count, 1);
    PressOn<LevelFailPopup>([](LevelFailPopup& popup) { popup.Button1Clicked(); });
    ASSERT_NE(Open<OutOfLivesPopup>(), nullptr);
    // Backing out of the refill returns to the fail popup. That is the same fail shown again, so
    // the summary count must stay at 1.
    PressOn<OutOfLivesPopup>([](OutOfLivesPopup& popup) { popup.Button2Clicked(); });
    EXPECT_NE(Open<LevelFailPopup>(), nullptr);
    EXPECT_EQ(SummariesSent(), 1);
}

TEST_F(CoreManagerFlowTest, LeavingFromThePauseRaisesNoFailEvent)
{
    ASSERT_NE(Load(LoadCoreLevel::Create(1, "", LevelType::Saga)), nullptr);
    // Both counters start after the load, so they see just what leaving raises.
    RaiseCounter& failEnter = Count("LevelFailEnterEvent");
    RaiseCounter& outOfLives = Count("LevelFailOutOfLivesEvent");
    // The same call as for a real fail; the Pause screen alone makes it a departure that stays
    // silent on the fail channels.
    manager->LevelFailed(true, CoreManager::Screens::Pause);
    EXPECT_EQ(failEnter.count, 0);
    EXPECT_EQ(outOfLives.count, 0);
    // Takes the last event sent, so nothing may be sent after the one that carries the exit
    // screen.
    EXPECT_EQ(AnalyticsManager::Instance()->SentEvents().back().parameters.at("exit_screen"), "pause_map");
}

TEST_F(CoreManagerFlowTest, RetryWithALifeLeftLoadsTheLevelAgainFromTheFailRetry)
{
    ASSERT_NE(Load(LoadCoreLevel::Create(1, "", LevelType::Saga)), nullptr);
    // Read after the first load has taken its life. The fail does not return it and the retry
    // takes another, so the count drops by exactly one more.
    const int livesAfterLoad = lives->GetLives(false);
    manager->LevelFailed(true, CoreManager::Screens::Failed);
    PressOn<LevelFailPopup>([](LevelFailPopup& popup) { popup.Button1Clicked(); });
    Frames(CLOUD_FRAMES);
    // Tells a retry from the fail popup apart from a first start of the level.
    EXPECT_EQ(manager->OriginScreen, CoreManager::Screens::FailRetry);
    EXPECT_EQ(lives->GetLives(false), livesAfterLoad - 1);
    EXPECT_NE(manager->VurOzaLevelInstance(), nullptr);
}

TEST_F(CoreManagerFlowTest, TheGoalsAndFailPopupsNameTheLevelBeingPlayedAndTheFailShowsItsGoals)
{
    struct Case
    {
        LevelType type;
        int number;
    };
    // A level asked for by number (as `--level 7` does) is not the saga's level 1.
    for (const Case& entry : {Case{LevelType::Saga, 1}, Case{LevelType::EditorMode, 7}})
    {
        SCOPED_TRACE(entry.number);
        VurOzaCore::VurOzaLevel* level = Load(LoadCoreLevel::Create(entry.number, "", entry.type));
        ASSERT_NE(level, nullptr);
        // Headless runs skip the start's scroll, after which the level shows the goals: shown here
        // as the level root shows it.
        LevelGoalsPopup* goals = Vantu::UI::PopupHost::Show<LevelGoalsPopup>();
        ASSERT_NE(goals, nullptr);
        const std::vector<Vantu::UI::LocalizedArgument>& title = goals->TitleText->GetConfiguredArguments();
        // Fatal on purpose, because the next line reads the first argument.
        ASSERT_EQ(title.size(), 1u);
        EXPECT_EQ(title[0].value, std::to_string(entry.number));
        // The popup may be gone by the end of the round, so it is kept as a Ref, which can be
        // asked whether it is still there.
        const engine::Ref<LevelGoalsPopup> shownGoals = goals;

        manager->LevelFailed(true, CoreManager::Screens::Failed);
        LevelFailPopup* fail = Open<LevelFailPopup>();
        ASSERT_NE(fail, nullptr);
        EXPECT_EQ(fail->LevelNumber(), entry.number);
        ASSERT_NE(fail->LevelNumberText, nullptr);
        EXPECT_EQ(fail->LevelNumberText->GetText(), "Level " + std::to_string(entry.number));
        ASSERT_NE(fail->GoalInfo, nullptr);
        // The expected number is read from the loaded level, so the test holds for both levels
        // whatever goals they have.
        const std::size_t levelGoals = level->GetLevelGoals()->Progress()->Goals().size();
        EXPECT_GT(levelGoals, 0u);
        EXPECT_EQ(fail->GoalInfo->Goals().size(), levelGoals) << "one widget, with its picture, a goal";
        PressOn<LevelFailPopup>([](LevelFailPopup& popup) { popup.Button1Clicked(); });
        if (LevelGoalsPopup* live = shownGoals.Get())
        {
            // A goals popup that outlived the retry is closed here, so the next case does not find
            // the one titled with this level's number.
            live->CloseImmediate();
        }
    }
}

TEST_F(CoreManagerFlowTest, AttemptsCountUpAndAWinResetsThem)
{
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        // The level is loaded again without being failed or left first; each load counts as an
        // attempt on its own.
        ASSERT_NE(Load(LoadCoreLevel::Create(1, "", LevelType::EditorMode)), nullptr);
        EXPECT_EQ(manager->LastLevelRetryCount(), attempt);
    }
    manager->LevelCompleted();
    EXPECT_EQ(manager->LastLevelRetryCount(), 0);
    // An editor-mode level leaves the progress alone.
    EXPECT_EQ(operations->QueueSize(), 0);
}

} // namespace

namespace
{

/// The last analytics event of that name, or null.
const AnalyticsManager::SentEvent* LastEvent(const std::string& name)
{
    const auto& events = AnalyticsManager::Instance()->SentEvents();
    // Searches from the newest event back, so repeated names give the latest one. The pointer
    // refers into the manager's own list, so read it before more events are sent.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
    {
        if (it->name == name)
        {
            return &*it;
        }
    }
    return nullptr;
}

// Starts each test inside a loaded level 1, which the out-of-moves flow needs.
class OutOfFlowTest : public CoreManagerFlowTest
{
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests can rely on
    // the level being there.
    void SetUp() override { ASSERT_NE(Load(LoadCoreLevel::Create(1, "", LevelType::Saga)), nullptr); }
    // Sets the exact balance, whatever the player started with.
    void SetCoins(int coins)
    {
        inventory->SetItemCount(TamselMeta::ItemType::Currency, TamselMeta::CurrencyItemID::HardCoin, coins);
    }
};

TEST_F(OutOfFlowTest, TooFewCoinsForMovesGoThroughOutOfCoinsAndBack)
{
    // One coin short of the price of 10, the closest case that must still be refused.
    SetCoins(9);
    manager->OutOfMoves(false);
    PressOn<OutOfMovesPopup>([](OutOfMovesPopup& popup) { popup.Button1Clicked(); });
    PressOn<OutOfCoinsPopup>([](OutOfCoinsPopup& popup) { popup.Button2Clicked(); });
    // Backing out of the coins popup returns to the offer of moves and not to the streak warning,
    // with the coins untouched.
    ASSERT_NE(Open<OutOfMovesPopup>(), nullptr);
    EXPECT_FALSE(Open<OutOfMovesPopup>()->ShowsWinStreak());
    EXPECT_EQ(inventory->GetCoins(), 9);
}

TEST_F(OutOfFlowTest, TenCoinsBuyFiveMoves)
{
    // Exactly the price, so the purchase must be allowed and leave a balance of 0.
    SetCoins(10);
    // Counted with its amount, since the number of moves granted travels in the event's payload.
    RaiseCounter& moreMoves = Count("MoreMovesEvent", true);
    manager->OutOfMoves(false);
    PressOn<OutOfMovesPopup>([](OutOfMovesPopup& popup) { popup.Button1Clicked(); });
    EXPECT_EQ(inventory->GetCoins(), 0);
    EXPECT_EQ(moreMoves.count, 1);
    EXPECT_EQ(moreMoves.lastAmount, 5);
    const AnalyticsManager::SentEvent* use = LastEvent("currency_use");
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->parameters.at("action"), "level_movesplus5");
}

TEST_F(OutOfFlowTest, AStreakIsWarnedOnceBeforeGivingUpFails)
{
    // The streak comes from a replaceable function, so the test fixes it at 2 without winning any
    // levels.
    manager->winStreak = [] { return 2; };
    manager->OutOfMoves(false);
    // With a streak, the first press on giving up keeps the popup and shows the warning. It takes
    // the second press to fail the level.
    PressOn<OutOfMovesPopup>([](OutOfMovesPopup& popup) { popup.Button2Clicked(); });
    ASSERT_NE(Open<OutOfMovesPopup>(), nullptr);
    EXPECT_TRUE(Open<OutOfMovesPopup>()->ShowsWinStreak());
    PressOn<OutOfMovesPopup>([](OutOfMovesPopup& popup) { popup.Button2Clicked(); });
    EXPECT_NE(Open<LevelFailPopup>(), nullptr);
}

TEST_F(OutOfFlowTest, WithoutAStreakGivingUpFailsAtOnce)
{
    manager->winStreak = [] { return 0; };
    manager->OutOfMoves(false);
    PressOn<OutOfMovesPopup>([](OutOfMovesPopup& popup) { popup.Button2Clicked(); });
    // Without a streak there is no warning step, so one press closes this popup and opens the fail
    // popup.
    EXPECT_EQ(Open<OutOfMovesPopup>(), nullptr);
    EXPECT_NE(Open<LevelFailPopup>(), nullptr);
    EXPECT_EQ(manager->ExitScreen, CoreManager::Screens::Failed);
}

TEST_F(CoreManagerFlowTest, ARefillIsReportedWhereItWasBought)
{
    struct Case
    {
        bool inLevel;
        const char* placement;
    };
    // The order matters: the map case needs a state with no level loaded, and the second case
    // loads one in the same runtime.
    for (const Case& c : {Case{false, "map_lives"}, Case{true, "level_lives"}})
    {
        if (c.inLevel)
        {
            ASSERT_NE(Load(LoadCoreLevel::Create(1, "", LevelType::Saga)), nullptr);
        }
        SetLives(0);
        int played = 0;
        // The second callback runs once the lives are bought. It just counts here and loads
        // nothing, so the lives stay at the maximum instead of dropping by one.
        manager->OutOfLives(nullptr, [&played] { ++played; });
        PressOn<OutOfLivesPopup>([](OutOfLivesPopup& popup) { popup.Button1Clicked(); });
        EXPECT_EQ(played, 1) << c.placement;
        EXPECT_EQ(lives->GetLives(false), TamselMeta::LifeManager::MAX_LIVES) << c.placement;
        // The latest event is taken, so the second round sees its own purchase and not the one
        // made on the map.
        const AnalyticsManager::SentEvent* use = LastEvent("currency_use");
        ASSERT_NE(use, nullptr);
        EXPECT_EQ(use->parameters.at("action_sub1"), c.placement);
    }
}

TEST_F(CoreManagerFlowTest, TheSummaryNeedsALevelRoot)
{
    // No level has been loaded in this test, so the summary has nothing to report: it logs an
    // error and sends no event.
    manager->SendLevelSummaryAnalytics(false);
    EXPECT_TRUE(m_log.ContainsAnywhere("Could not send 'level_summary' event: Error 1"));
    EXPECT_EQ(SummariesSent(), 0);
}

} // namespace
