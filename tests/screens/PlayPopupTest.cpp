/*
 * Drives the saga and peak play popups from loading to Ready or Error and on into the level, with
 * the level source and the operation queue replaced by scripts. A shown popup asks
 * ScriptedLevelFlow for the level text; an empty answer leads to a download and then to the
 * built-in packs. The peak popup first takes its level name from the event manager and flushes
 * ScriptedSync once when there is none. Playing brings up the cloud popup, and a raised game event
 * counts as the level load. Loading and transitions advance by frames, so the tests run some
 * before they check.
 */
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ScreensFixture.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventRaiser.h"
#include "framework/ui/animation/UIAnimSequence.h"
#include "framework/ui/animation/UIAnimSequencePlayer.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "meta/LifeManager.h"
#include "screens/errors/NetworkErrorPopup.h"
#include "screens/level/CloudTransitionPopup.h"
#include "screens/main_road/PlayButton.h"
#include "screens/play/PlayLevelPopup.h"
#include "screens/play/SovraPeakPlayPopup.h"

namespace test
{
namespace
{

using Vantu::UI::PopupHost;
using State = GenericPlayPopup::ContentState;

// A readable level text with 20 moves and one goal of amount 12. The tests need it to parse; none
// compares its figures.
constexpr const char* LEVEL = R"({"levelGoalData":{"movesAmount":20,"goals":[{"amount":12}]}})";

// The level flow's part, scripted: which read (1st, 2nd, 3rd) finds the level text, and how many
// frames a download runs.
class ScriptedLevelFlow final : public IPlayLevelFlow
{
public:
    // Compared with a read count that starts at 1, so 0 means that no read finds the text.
    int foundOnRead = 0;
    int downloadFrames = 0;
    int reads = 0;
    int downloads = 0;
    int builtInSwitches = 0;
    int originMap = 0;
    // The scope the popup under test has to ask for. The flow checks it but does not act on it.
    bool downloadsAll = false;
    std::vector<std::string> names;

    bool GetLevelJsonByNumber(int /*levelNumber*/, const VurOzaCore::ILevelStore::LevelLoaded& onLoaded) override
    {
        // Counted before the comparison, so the first read is number 1. The answer comes inside
        // the call, and a miss is told by an empty text, not by the return value, which is true
        // either way.
        ++reads;
        onLoaded(reads == foundOnRead ? LEVEL : "");
        return true;
    }
    void GetLevelJsonByName(const std::string& levelName, const VurOzaCore::ILevelStore::LevelLoaded& onLoaded) override
    {
        // The name is recorded and the read goes on as a numbered one, so both kinds share one
        // count and foundOnRead works for either popup.
        names.push_back(levelName);
        GetLevelJsonByNumber(0, onLoaded);
    }
    void TryDownloadLevels(bool downloadAll) override
    {
        EXPECT_EQ(downloadAll, downloadsAll) << "the saga popup downloads the packs around the current level, the "
                                                "peak popup every pack";
        ++downloads;
        m_downloading = downloadFrames;
    }
    // Asking is what advances the scripted download: with downloadFrames at 3 the answers are
    // true, true, true and then false. A popup that polls once a frame therefore sees a download
    // of three frames.
    bool IsDownloadingLevelFiles() const override { return m_downloading-- > 0; }
    bool TryProcessBuiltInLevels() override
    {
        // Success is reported in any case; whether the built-in packs hold the level is decided by
        // the read that follows.
        ++builtInSwitches;
        return true;
    }
    void SetOriginScreenToMap() override { ++originMap; }

private:
    // Mutable because the const query above counts it down.
    mutable int m_downloading = 0;
};

class PlayPopupTest : public ScreensFixture
{
protected:
    PlayPopupTest()
    {
        AddPopup<CloudTransitionPopup>("CloudTransitionPopup");
        AddPopup<PlayLevelPopup>("PlayLevelPopup", [this](engine::Runtime& runtime, engine::GameObject& root) {
            auto& popup = *root.GetComponent<PlayLevelPopup>();
            // The popup points at the fixture's own flow, so a test can assign a new script to
            // m_flow and the pointer stays valid.
            popup.CoreManager = &m_flow;
            root.AddComponent<Vantu::GameEventRaiser>().targetEvent = &m_load;
            engine::RectTransform& play = engine::RectTransform::Create(runtime, "Play", &root.GetTransform());
            popup.PlayButton = play.GetGameObject().AddComponent<engine::Button>();
            popup.LoadingParent = runtime.CreateGameObject("Loading", &root.GetTransform());
            popup.ErrorParent = runtime.CreateGameObject("Error", &root.GetTransform());
        });
        // No level is really loaded in these tests; a raise of the event is counted instead.
        m_load.OnEvent = [this] { ++m_loads; };
    }

    PlayLevelPopup* ShowAndSettle()
    {
        PlayLevelPopup* popup = PopupHost::Show<PlayLevelPopup>();
        // Thirty frames outlast the appear animation and a short download such as one of 3 frames.
        Runtime().RunFrames(30);
        return popup;
    }

    bool PlayUsable(const PlayLevelPopup& popup) const { return popup.PlayButton->IsEnabled(); }

    ScriptedLevelFlow m_flow;
    // Bound in a member initialiser, so it relies on the base fixture having built the runtime and
    // is ready when the constructor body sets OnEvent.
    Vantu::GameEvent& m_load = Runtime().GetAssets().Create<Vantu::GameEvent>("LoadSagaLevelEvent");
    int m_loads = 0;
};

TEST_F(PlayPopupTest, TheLevelTextIsReadAtMostThreeTimesInOrder)
{
    struct Case
    {
        const char* name;
        int foundOnRead;
        State state;
        int reads, downloads, builtInSwitches;
    };
    // Each row goes one step further: a hit on read 1 needs no download, read 2 comes after the
    // download, and read 3 after the switch to the built-in packs. With foundOnRead at 0 all three
    // reads miss and the popup ends in Error.
    const Case cases[] = {
        {"found at once", 1, State::Ready, 1, 0, 0},
        {"arrives with the download", 2, State::Ready, 2, 1, 0},
        {"found in the built-in packs", 3, State::Ready, 3, 1, 1},
        {"missing everywhere", 0, State::Error, 3, 1, 1},
    };
    for (const Case& entry : cases)
    {
        // The reads and other counts would add up across the rows without a fresh script.
        m_flow = ScriptedLevelFlow{};
        m_flow.foundOnRead = entry.foundOnRead;
        m_flow.downloadFrames = 3;
        PlayLevelPopup* popup = ShowAndSettle();
        ASSERT_NE(popup, nullptr) << entry.name;
        EXPECT_EQ(popup->GetContentState(), entry.state) << entry.name;
        EXPECT_EQ(m_flow.reads, entry.reads) << entry.name;
        EXPECT_EQ(m_flow.downloads, entry.downloads) << entry.name;
        EXPECT_EQ(m_flow.builtInSwitches, entry.builtInSwitches) << entry.name;
        EXPECT_EQ(PlayUsable(*popup), entry.state == State::Ready) << entry.name;
        EXPECT_EQ(popup->LoadingParent->ActiveSelf(), false) << entry.name;
        EXPECT_EQ(popup->ErrorParent->ActiveSelf(), entry.state == State::Error) << entry.name;
        // The popup is closed and given two frames to go, so that the next row shows it anew and
        // starts with its own first read.
        popup->CloseImmediate();
        Runtime().RunFrames(2);
    }
}

TEST_F(PlayPopupTest, TheAppearAnimationNeverEnablesPlayWhileLoading)
{
    // Read 1 misses and starts a download of 100 frames. It still runs after the 30 frames of
    // ShowAndSettle; the further 100 frames below carry it past its end, and read 2 finds the
    // text.
    m_flow.foundOnRead = 2;
    m_flow.downloadFrames = 100;
    PlayLevelPopup* popup = ShowAndSettle();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetState(), Vantu::UI::Popup::State::Idle);
    EXPECT_EQ(popup->GetContentState(), State::Loading);
    EXPECT_TRUE(popup->LoadingParent->ActiveSelf());
    // The popup is idle by now, so an appear animation that switched Play on at its end would be
    // caught here.
    EXPECT_FALSE(PlayUsable(*popup));
    Runtime().RunFrames(100);
    EXPECT_EQ(popup->GetContentState(), State::Ready);
    EXPECT_TRUE(PlayUsable(*popup));
}

TEST_F(PlayPopupTest, AnUnreadableLevelTextIsLoggedAndCountsAsMissing)
{
    // The script finds no level, so the popup settles in Error; the parser is then called on it
    // directly, apart from any loading.
    PlayLevelPopup* popup = ShowAndSettle();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->FindLevelGoalsFromLevelJson(""));
    EXPECT_FALSE(popup->FindLevelGoalsFromLevelJson("{not json"));
    EXPECT_TRUE(Log().Contains("JSON load error:\n", engine::LogType::Error));
    // The word null is valid JSON but holds no level, so it is refused with a log line of its own
    // and not as a parse error.
    EXPECT_FALSE(popup->FindLevelGoalsFromLevelJson("null"));
    EXPECT_TRUE(Log().Contains("levelData is null. Source json:\nnull", engine::LogType::Error));
    EXPECT_TRUE(popup->FindLevelGoalsFromLevelJson(LEVEL));
}

TEST_F(PlayPopupTest, PlayCoversTheScreenThenLoadsTheLevelFromTheMapAndCloses)
{
    m_flow.foundOnRead = 1;
    PlayLevelPopup* popup = ShowAndSettle();
    ASSERT_NE(popup, nullptr);
    popup->PlayLevel();
    EXPECT_EQ(m_flow.originMap, 1);
    EXPECT_EQ(m_loads, 0) << "the level loads only under the clouds";
    // Forty frames are enough for the clouds to close, the event to be raised and the play popup
    // to leave. The cloud popup is still open and covering at that point.
    Runtime().RunFrames(40);
    EXPECT_EQ(m_loads, 1);
    EXPECT_FALSE(PopupHost::IsOpen<PlayLevelPopup>());
    auto* cloud = PopupHost::GetOpenedPopup<CloudTransitionPopup>(false);
    ASSERT_NE(cloud, nullptr);
    EXPECT_TRUE(cloud->IsCovered());
}

TEST_F(PlayPopupTest, WithoutLivesOrAResourceBarThePlayButtonOpensNothing)
{
    // Without save data the life manager counts no life.
    auto& lives = Runtime().GetAssets().Create<TamselMeta::LifeManager>("LifeManager");
    ASSERT_FALSE(lives.HasAnyKindOfLives());
    auto& button = Runtime().CreateGameObject("PlayButton").AddComponent<PlayButton>();
    button.m_lifeManager = &lives;
    m_flow.foundOnRead = 1;
    button.OpenPlayPopup();
    EXPECT_FALSE(PopupHost::IsOpen<PlayLevelPopup>());
    // With no manager there is nobody to ask about lives, and the same press that did nothing
    // before opens the popup.
    button.m_lifeManager = nullptr;
    button.OpenPlayPopup();
    EXPECT_TRUE(PopupHost::IsOpen<PlayLevelPopup>());
}

TEST_F(PlayPopupTest, ANewLevelNumberSparklesOnlyWithEffects)
{
    engine::RectTransform& root = engine::RectTransform::Create(Runtime(), "PlayButton");
    engine::RectTransform& sparkles = engine::RectTransform::Create(Runtime(), "Sparkles", &root);
    auto& label = root.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    label.SetArguments({{"LevelNumber", "1"}});
    auto& sequence = Runtime().GetAssets().Create<Vantu::UI::UIAnimSequence>("LevelChange");
    Vantu::UI::UIAnimSequence::SequenceAction swell;
    swell.Type = Vantu::UI::UIAnimSequence::ActionType::Scale;
    swell.Vector = {1.2f, 1.2f, 1.0f};
    // The element carries the name of the child created above and holds the single scale action.
    sequence.Elements = {{false, "Sparkles", 0.0f, 0.5f, {swell}}};
    auto& player = root.GetGameObject().AddComponent<Vantu::UI::UIAnimSequencePlayer>();
    // A player that started by itself would be animating in the pass without effects too.
    player.PlayOnAwake = false;
    player.m_defaultAnimSequence = &sequence;
    auto& button = root.GetGameObject().AddComponent<PlayButton>();
    button.m_localizedText = label;
    button.m_levelChangeParticles = sparkles.GetGameObject();
    // The last pass follows one with effects, so it proves that the sparkles are hidden again and
    // not merely off from the start. The number goes from 1 to 6, 7 and 6, so it changes on each
    // pass.
    for (const bool effects : {false, true, false})
    {
        SCOPED_TRACE(effects);
        button.UpdateLevelNumber(effects ? 7 : 6, effects);
        EXPECT_EQ(label.GetArguments().at(0).second, effects ? "7" : "6");
        EXPECT_EQ(sparkles.GetGameObject().ActiveSelf(), effects);
        EXPECT_EQ(player.Animating, effects) << "the button's sequence plays with the effects";
        // The sequence gets time to finish, so that Animating on the next pass tells about that
        // pass alone.
        Runtime().RunFrames(60);
    }
}

// The operation queue's sync, scripted: what it changes before it reports, and whether it reports
// at once or when the test says.
class ScriptedSync final : public TamselMeta::IClientOperationQueue
{
public:
    std::function<void()> onFlush;
    bool completeLater = false;
    std::function<void(bool)> pending;
    std::vector<RequestType> flushes;

    void Flush(std::function<void(bool)> onComplete, RequestType requestType) override
    {
        flushes.push_back(requestType);
        if (onFlush)
        {
            onFlush();
        }
        if (completeLater)
        {
            // The completion is parked and the popup hears nothing until the test calls pending.
            // Another delayed flush would replace it.
            pending = std::move(onComplete);
            return;
        }
        onComplete(true);
    }
    // The tests look at the flushes only, so the remaining operations answer with default values
    // and record nothing.
    OperationResult ApplyInventoryDeposit(TamselMeta::ItemType, std::string_view, std::int32_t) override { return {}; }
    OperationResult ApplyInventoryWithdraw(TamselMeta::ItemType, std::string_view, std::int32_t) override { return {}; }
    OperationResult ApplyInventoryPurchase(std::string_view) override { return {}; }
    OperationResult ApplyClaimBundle(std::string_view) override { return {}; }
    OperationResult ApplyUserDataSet(std::string_view, std::string_view) override { return {}; }
    OperationResult ApplySagaLevelComplete(int, const TamselMeta::LevelStatistics&) override { return {}; }
    OperationResult ApplyVideoReward(std::string_view, int) override { return {}; }
    std::int32_t GetCurrentOperationIndex() const override { return 0; }
    std::int64_t ServerUTCTime() const override { return 0; }
    int QueueSize() const override { return 0; }
};

// A peak event running for all time, so that it is current at any clock.
TamselMeta::SovraPeakEvent PeakEvent()
{
    TamselMeta::SovraPeakEvent event;
    event.end = std::numeric_limits<std::int64_t>::max();
    event.id = "season-1";
    event.maxSagaLevel = 30;
    event.levels = {"peak_a", "peak_b"};
    // Index 1 of the two levels names peak_b. An index of 2 is one past the list and stands for an
    // event with no level left.
    event.nextLevelIndex = 1;
    return event;
}

// Builds on the saga fixture, so both load events are counted side by side and a test can tell
// which one a popup raised.
class SovraPeakPlayPopupTest : public PlayPopupTest
{
protected:
    SovraPeakPlayPopupTest()
    {
        AddPopup<NetworkErrorPopup>("NetworkErrorPopup");
        AddPopup<SovraPeakPlayPopup>("SovraPeakPlayPopup", [this](engine::Runtime& runtime, engine::GameObject& root) {
            auto& popup = *root.GetComponent<SovraPeakPlayPopup>();
            popup.CoreManager = &m_flow;
            popup.SovraPeakManager = &m_peak;
            popup.ClientOperationManager = &m_sync;
            root.AddComponent<Vantu::GameEventRaiser>().targetEvent = &m_peakLoad;
            engine::RectTransform& play = engine::RectTransform::Create(runtime, "Play", &root.GetTransform());
            popup.PlayButton = play.GetGameObject().AddComponent<engine::Button>();
            popup.Goals = runtime.CreateGameObject("Goals", &root.GetTransform());
            popup.ErrorParent = runtime.CreateGameObject("Error", &root.GetTransform());
        });
        m_peakLoad.OnEvent = [this] { ++m_peakLoads; };
        // The peak popup has to ask for every pack. A test that replaces m_flow loses this setting
        // and must set it again before a download can be checked.
        m_flow.downloadsAll = true;
    }

    SovraPeakPlayPopup* ShowPeak()
    {
        SovraPeakPlayPopup* popup = PopupHost::Show<SovraPeakPlayPopup>();
        Runtime().RunFrames(30);
        return popup;
    }

    /// The message key of the network-error popup on top, or empty without one.
    std::string NetworkErrorMessage()
    {
        auto* error = PopupHost::GetOpenedPopup<NetworkErrorPopup>(false);
        // An open popup that carries no message gives an empty string as well, so callers can
        // compare the result without a null check.
        const std::string* message = error != nullptr ? error->GetContent<std::string>("message") : nullptr;
        return message != nullptr ? *message : std::string();
    }

    TamselMeta::SovraPeakManager& m_peak = Runtime().GetAssets().Create<TamselMeta::SovraPeakManager>("SovraPeak");
    ScriptedSync m_sync;
    Vantu::GameEvent& m_peakLoad = Runtime().GetAssets().Create<Vantu::GameEvent>("LoadPeakLevelEvent");
    int m_peakLoads = 0;
};

TEST_F(SovraPeakPlayPopupTest, TheEventsNextLevelShowsItsGoalsWithoutASync)
{
    m_peak.SetEvents({std::make_shared<TamselMeta::SovraPeakEvent>(PeakEvent())});
    m_flow.foundOnRead = 1;
    SovraPeakPlayPopup* popup = ShowPeak();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetContentState(), State::Ready);
    // One read under the name at index 1: the event already knows its next level, so nothing has
    // to be synced first.
    EXPECT_EQ(m_flow.names, std::vector<std::string>{"peak_b"});
    EXPECT_TRUE(m_sync.flushes.empty());
    EXPECT_TRUE(popup->Goals->ActiveSelf());
    EXPECT_TRUE(popup->PlayButton->IsEnabled());
}

TEST_F(SovraPeakPlayPopupTest, WithoutANextLevelOneOptionalSyncComesFirst)
{
    struct Case
    {
        const char* name;
        bool syncBringsTheEvent;
        State state;
        const char* error;
    };
    const Case cases[] = {
        {"the sync brings a level", true, State::Ready, ""},
        {"the sync brings none", false, State::Error, SovraPeakPlayPopup::LEVELS_NOT_AVAILABLE},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        TamselMeta::SovraPeakEvent finished = PeakEvent();
        // The event is still current, but index 2 lies past its two levels. It therefore gives no
        // level name, which makes the popup ask for a sync.
        finished.nextLevelIndex = 2;
        m_peak.SetEvents({std::make_shared<TamselMeta::SovraPeakEvent>(finished)});
        m_sync = ScriptedSync{};
        // Runs inside the flush, before completion is reported. In the first row it sets an event
        // with index 1, so the popup finds peak_b and reads it once; in the second nothing
        // changes, no name turns up and no read is made.
        m_sync.onFlush = [this, &entry] {
            if (entry.syncBringsTheEvent)
            {
                m_peak.SetEvents({std::make_shared<TamselMeta::SovraPeakEvent>(PeakEvent())});
            }
        };
        m_flow = ScriptedLevelFlow{};
        m_flow.downloadsAll = true;
        m_flow.foundOnRead = 1;
        SovraPeakPlayPopup* popup = ShowPeak();
        ASSERT_NE(popup, nullptr);
        // One flush in both rows: when the sync brings no level, the popup gives up with an error
        // and does not ask again.
        EXPECT_EQ(m_sync.flushes, std::vector<RequestType>{RequestType::Optional});
        EXPECT_EQ(popup->GetContentState(), entry.state);
        EXPECT_EQ(m_flow.reads, entry.syncBringsTheEvent ? 1 : 0);
        EXPECT_EQ(NetworkErrorMessage(), entry.error);
        EXPECT_EQ(popup->Goals->ActiveSelf(), entry.state == State::Ready);
        EXPECT_EQ(popup->PlayButton->IsEnabled(), entry.state == State::Ready);
        // The second row leaves the network-error popup open as well, so everything is closed and
        // not just the play popup.
        PopupHost::CloseAll(true, true);
        Runtime().RunFrames(2);
    }
}

TEST_F(SovraPeakPlayPopupTest, AMissingPeakLevelDownloadsEveryPackOnceThenTheBuiltInOnesThenFails)
{
    m_peak.SetEvents({std::make_shared<TamselMeta::SovraPeakEvent>(PeakEvent())});
    // Read 1 misses and starts the download, read 2 misses and switches to the built-in packs, and
    // read 3 misses and ends in Error. Each read asks for the same name.
    m_flow.foundOnRead = 0;
    m_flow.downloadFrames = 3;
    SovraPeakPlayPopup* popup = ShowPeak();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetContentState(), State::Error);
    EXPECT_EQ(m_flow.names, (std::vector<std::string>{"peak_b", "peak_b", "peak_b"}));
    EXPECT_EQ(m_flow.downloads, 1);
    EXPECT_EQ(m_flow.builtInSwitches, 1);
    EXPECT_FALSE(popup->PlayButton->IsEnabled());
}

TEST_F(SovraPeakPlayPopupTest, ASyncAnsweringAfterThePopupIsGoneDoesNothing)
{
    // No event is set, so the popup has no level name and flushes as it opens; the script then
    // holds the answer back.
    m_sync.completeLater = true;
    SovraPeakPlayPopup* popup = ShowPeak();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(m_sync.pending);
    popup->CloseImmediate();
    Runtime().RunFrames(2);
    // The held answer arrives as a failure once the popup is closed, and it must not bring up an
    // error for a popup nobody sees.
    m_sync.pending(false);
    Runtime().RunFrames(2);
    EXPECT_FALSE(PopupHost::IsOpen<NetworkErrorPopup>());
}

TEST_F(SovraPeakPlayPopupTest, PlayLoadsThePeakLevelUnderTheCloudsAndLeavesTheOriginScreen)
{
    m_peak.SetEvents({std::make_shared<TamselMeta::SovraPeakEvent>(PeakEvent())});
    m_flow.foundOnRead = 1;
    SovraPeakPlayPopup* popup = ShowPeak();
    ASSERT_NE(popup, nullptr);
    popup->PlayLevel();
    Runtime().RunFrames(40);
    EXPECT_EQ(m_peakLoads, 1);
    // The peak popup raises its own event, so the saga event stays uncounted and the origin is not
    // set to the map.
    EXPECT_EQ(m_loads, 0);
    EXPECT_EQ(m_flow.originMap, 0);
    EXPECT_FALSE(PopupHost::IsOpen<SovraPeakPlayPopup>());
}

TEST(SovraPeakManagerTest, TheLevelNameNeedsAnEventAndAnIndexInItsList)
{
    // A bare runtime is enough, as the manager is asked directly and no popup is shown.
    engine::Runtime runtime;
    auto& peak = runtime.GetAssets().Create<TamselMeta::SovraPeakManager>("SovraPeakManager");
    EXPECT_EQ(peak.GetCurrentLevelName(), std::nullopt);
    EXPECT_FALSE(peak.IsUserInteractionRequired());
    EXPECT_FALSE(peak.IsParticipatingInEvent());
    // With two levels in the list, 0 and 1 give names, while 2, one past the end, and -1 give no
    // value.
    for (const auto& [index, expected] : std::vector<std::pair<int, std::optional<std::string>>>{
             {0, "peak_a"}, {1, "peak_b"}, {2, std::nullopt}, {-1, std::nullopt}})
    {
        TamselMeta::SovraPeakEvent event = PeakEvent();
        event.nextLevelIndex = index;
        peak.SetEvents({std::make_shared<TamselMeta::SovraPeakEvent>(event)});
        EXPECT_EQ(peak.GetCurrentLevelName(), expected) << index;
    }
}

} // namespace
} // namespace test
