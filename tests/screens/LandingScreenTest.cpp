/*
 * Checks what the landing screen does from activation on: its starting sequence of game events,
 * music announcements, the back key, flushes when idle or resuming, and the peak button. The
 * fixture builds the screen on an inactive object, so a test adds channels and managers first and
 * then calls SetActive(true). Sequence order and flushes are observed through log lines, which
 * LineOf and Flushes search. Pause lengths come from m_now, while the start delay and the idle
 * loop advance with the frames run.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "backend/ClientOperationManager.h"
#include "engine/input/InputServer.h"
#include "framework/audio/AudioGameContext.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/boot/GameLoader.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "framework/ui/popups/PopupHost.h"
#include "meta/events/SovraPeakManager.h"
#include "screens/main_road/ExitGamePopup.h"
#include "screens/main_road/LandingScreen.h"

namespace test
{
namespace
{

/// A landing step that completes its step when the test says (or at once).
class StepListener : public engine::Component
{
public:
    // Keeps the completion callback first, so Complete can be called from here or much later by
    // the test.
    void OnStep(TamselMeta::CallbackData* data)
    {
        pending = data->onCompleted;
        ++raises;
        if (completeAtOnce)
        {
            Complete();
        }
    }
    void Complete()
    {
        if (pending)
        {
            // pending is kept after the call, so a test can complete the same step twice to see
            // the repeat ignored.
            pending();
        }
    }

    Vantu::GameEventListener listener;
    std::function<void()> pending;
    bool completeAtOnce = false;
    int raises = 0;
};

class LandingScreenTest : public ScreensFixture
{
protected:
    LandingScreenTest()
    {
        m_object = &Runtime().CreateGameObject("Landing");
        // Inactive before the component is added, so the screen does not start until a test has
        // set its fields.
        m_object->SetActive(false);
        m_landing = &m_object->AddComponent<LandingScreen>();
        // Reads m_now on each call, in milliseconds, so moving m_now imitates time spent paused.
        m_landing->utcClock = [this] { return m_now; };
    }

    Vantu::GameEvent& Channel(const char* name)
    {
        Vantu::GameEvent& channel = Runtime().GetAssets().Create<Vantu::GameEvent>(name);
        // Call order is step order, as each channel goes to the end of the sequence.
        m_landing->startingSequenceGameEvents.push_back(&channel);
        return channel;
    }

    StepListener& Listen(Vantu::GameEvent& channel, bool completeAtOnce)
    {
        auto& step = Runtime().CreateGameObject("Step").AddComponent<StepListener>();
        step.completeAtOnce = completeAtOnce;
        step.listener.SetListenEvent(&channel);
        step.listener.Response().Add(step, "OnStep", &StepListener::OnStep);
        step.listener.StartListening(step);
        return step;
    }

    /// How many flushes have reported so far.
    int Flushes()
    {
        int count = 0;
        for (const std::string& line : Log().Messages())
        {
            // Counts over the whole log, so a test that flushed earlier must compare with a count
            // taken before.
            count += line.find("[ClientOperationManager] Flush status") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    /// Index of the first log line holding text, or -1.
    int LineOf(const std::string& text)
    {
        const auto lines = Log().Messages();
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            if (lines[i].find(text) != std::string::npos)
            {
                return static_cast<int>(i);
            }
        }
        // -1 sorts below each real index, so presence is checked with >= 0 and not by comparing
        // two positions.
        return -1;
    }

    std::int64_t m_now = 1'000'000;
    engine::GameObject* m_object = nullptr;
    LandingScreen* m_landing = nullptr;
};

// A null entry and an event nobody listens to come first. 31 frames of 1/60 s are about 0.517 s,
// just past the half-second delay, so both must be skipped without using up frames for the later
// steps to have been raised.
TEST_F(LandingScreenTest, StepsRunInOrderAndAStepWithoutListenerCostsNoFrame)
{
    m_landing->startingSequenceGameEvents.push_back(nullptr);
    Vantu::GameEvent& unheard = Channel("Unheard");
    StepListener& atOnce = Listen(Channel("AtOnce"), true);
    StepListener& later = Listen(Channel("Later"), false);
    static_cast<void>(unheard);
    m_object->SetActive(true);
    Runtime().Step();
    EXPECT_TRUE(m_landing->IsSequenceRunning());
    // The half-second start delay, then both first steps in one frame.
    Runtime().RunFrames(31, 1.0f / 60.0f);
    EXPECT_EQ(atOnce.raises, 1);
    EXPECT_EQ(later.raises, 1);
    EXPECT_GE(LineOf("[LandingScreen] Sequence for Unheard IS NOT YET HANDLED so skipping it. "), 0);
    EXPECT_TRUE(m_landing->IsSequenceRunning());

    later.Complete();
    Runtime().Step();
    EXPECT_FALSE(m_landing->IsSequenceRunning());
    later.Complete();
    EXPECT_GE(LineOf("completed again; ignored"), 0);
    EXPECT_LT(LineOf("START sequence for AtOnce"), LineOf("END sequence for AtOnce"));
    EXPECT_LT(LineOf("END sequence for AtOnce"), LineOf("START sequence for Later"));
    EXPECT_LT(LineOf("END sequence for Later"), LineOf("[LandingScreen] END STARTING SEQUENCE"));
}

TEST_F(LandingScreenTest, TheStartEntersTheMainMenuMusicAndTheMetagameContext)
{
    // A different context is set and its announcements drained first, so the front entry below
    // comes from the screen's start.
    AudioGameContext::AnnounceGameContextChange("ingame");
    MorvuAudio::DrainAnnouncements();
    m_object->SetActive(true);
    Runtime().Step();
    const std::vector<MorvuAudio::Announcement> heard = MorvuAudio::DrainAnnouncements();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().type, MorvuAudio::GameEventType::MAIN_MENU_ENTERED);
    EXPECT_EQ(heard.front().value, 0.0);
    EXPECT_EQ(AudioGameContext::Current(), "metagame");
    EXPECT_EQ(AudioGameContext::Previous(), "ingame");
}

TEST_F(LandingScreenTest, OneBackPressClosesTheTopPopupOnlyAndTheNextAsksToQuit)
{
    using Vantu::UI::PopupHost;
    AddPopup<ExitGamePopup>("ExitGamePopup");
    // The host updates before the map, so that it sees the press first.
    ASSERT_NE(PopupHost::Show<ExitGamePopup>(), nullptr);
    m_object->SetActive(true);
    Runtime().Step();

    engine::InputServer::PressBack(Runtime());
    // The popup on top is of the same type the screen opens to ask about quitting. A count of 0
    // therefore also shows that the first press did not go on to open a new one.
    Runtime().Step();
    EXPECT_EQ(PopupHost::VisiblePopupCount(), 0);
    engine::InputServer::PressBack(Runtime());
    // Checked right after the press, with no Step in between.
    EXPECT_TRUE(PopupHost::IsOpen<ExitGamePopup>());
}

TEST_F(LandingScreenTest, AnEmptySequenceStillLogsBeginAndEnd)
{
    m_object->SetActive(true);
    Runtime().RunFrames(40);
    EXPECT_GE(LineOf("[LandingScreen] BEGIN STARTING SEQUENCE"), 0);
    EXPECT_GE(LineOf("[LandingScreen] END STARTING SEQUENCE"), 0);
    EXPECT_FALSE(m_landing->IsSequenceRunning());
}

TEST_F(LandingScreenTest, ResumingReloginsPastThePauseLimitAndFlushesAfterMoreThanFiveSeconds)
{
    auto& parameters = Runtime().GetAssets().Create<TamselMeta::GameParameters>("GameParameters");
    m_landing->m_parameters = &parameters;
    m_object->SetActive(true);
    struct Case
    {
        int seconds;
        bool relogin;
        bool flush;
    };
    // The pause limit must be exceeded, not just reached: 600 s still resumes without a relogin,
    // 601 s does not. The clock goes back to the same start for each case.
    for (const Case& c : {Case{3, false, false}, Case{6, false, true}, Case{600, false, true}, Case{601, true, true}})
    {
        m_now = 1'000'000;
        Runtime().GetApplication().SetPaused(true);
        m_now += static_cast<std::int64_t>(c.seconds) * 1000;
        EXPECT_EQ(m_landing->ShouldReloginOnResume(), c.relogin) << c.seconds << " s";
        EXPECT_EQ(m_landing->FlushOnResume(), c.flush) << c.seconds << " s";
        Runtime().GetApplication().SetPaused(false);
    }
}

TEST_F(LandingScreenTest, TheIdleLoopFlushesAnUnsyncedQueueAfterThreeSecondsThenEveryThirty)
{
    auto& queue = Runtime().GetAssets().Create<ClientOperationManager>("ClientOperationManager");
    queue.SetCurrentSyncStatus(ClientOperationManager::SyncStatus::Pending);
    m_landing->clientOperationManager = &queue;
    m_object->SetActive(true);
    // Frame time adds up to 2.8 s (no flush), then 3.2 s (first), 32.2 s (still one) and 33.4 s
    // (second, 30 s after the one at about 3 s).
    Runtime().RunFrames(140, 0.02f);
    EXPECT_EQ(Flushes(), 0);
    Runtime().RunFrames(20, 0.02f);
    EXPECT_EQ(Flushes(), 1);
    Runtime().RunFrames(1450, 0.02f);
    EXPECT_EQ(Flushes(), 1);
    Runtime().RunFrames(60, 0.02f);
    EXPECT_EQ(Flushes(), 2);
}

TEST_F(LandingScreenTest, PendingWalletRequestsShortenTheIdleLoopAndRegainedFocusFlushesByTheResumeRule)
{
    auto& queue = Runtime().GetAssets().Create<ClientOperationManager>("ClientOperationManager");
    queue.SetCurrentSyncStatus(ClientOperationManager::SyncStatus::Pending);
    queue.PendingWalletRequests = 1;
    m_landing->clientOperationManager = &queue;
    m_object->SetActive(true);
    // 160 frames reach 3.2 s, past the first flush at 3 s. The next 260 reach 8.4 s, past the 5 s
    // wait but far short of 30 s.
    Runtime().RunFrames(160, 0.02f);
    EXPECT_EQ(Flushes(), 1);
    Runtime().RunFrames(260, 0.02f);
    EXPECT_EQ(Flushes(), 2) << "five seconds while a wallet request waits";

    // Synced status leaves the wallet request as the only reason to flush.
    queue.SetCurrentSyncStatus(ClientOperationManager::SyncStatus::Ok);
    EXPECT_TRUE(m_landing->FlushOnResume()) << "a pending wallet request flushes even when synced";
    queue.PendingWalletRequests = 0;
    const struct
    {
        int pauseSeconds; // -1: focus regained without a pause this screen saw
        bool flush;
    } cases[] = {{-1, true}, {3, false}, {6, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pauseSeconds);
        // A flush without a server fails and leaves the status Failed: each case starts synced.
        queue.SetCurrentSyncStatus(ClientOperationManager::SyncStatus::Ok);
        if (c.pauseSeconds >= 0)
        {
            Runtime().GetApplication().SetPaused(true);
            m_now += static_cast<std::int64_t>(c.pauseSeconds) * 1000;
        }
        const int before = Flushes();
        Runtime().GetApplication().SetFocused(false);
        Runtime().GetApplication().SetFocused(true);
        Runtime().RunFrames(3, 0.02f);
        EXPECT_EQ(Flushes() - before, c.flush ? 1 : 0);
        if (c.pauseSeconds >= 0)
        {
            // The pause ends after the count is checked, so a flush caused by resuming falls
            // before the next case takes its own count.
            Runtime().GetApplication().SetPaused(false);
            Runtime().RunFrames(3, 0.02f);
        }
    }
}

TEST_F(LandingScreenTest, AReloginDuringAStepStopsTheSequenceForGood)
{
    // A loader that has not completed its pass stands for one whose relogin has begun.
    auto& loader = Runtime().CreateGameObject("Loader").AddComponent<Vantu::GameLoader>();
    ASSERT_FALSE(loader.IsInitialized());
    // Held stays open across the first 40 frames, so the stop falls in the middle of a step; Next
    // is what a resumed sequence would raise.
    StepListener& held = Listen(Channel("Held"), false);
    StepListener& next = Listen(Channel("Next"), true);
    m_object->SetActive(true);
    Runtime().RunFrames(40);
    ASSERT_EQ(held.raises, 1);
    // The loader's start switched the game's logging off, so the stop is seen in what follows.
    held.Complete();
    Runtime().RunFrames(40);
    EXPECT_EQ(next.raises, 0) << "a completion after the stop resumes nothing";
}

TEST_F(LandingScreenTest, ThePeakPlayControlShowsOnlyWhileAPeakEventRuns)
{
    auto& peak = Runtime().GetAssets().Create<TamselMeta::SovraPeakManager>("SovraPeakManager");
    engine::GameObject& button = Runtime().CreateGameObject("SovraPeakButton");
    m_landing->m_sovraPeakManager = &peak;
    m_landing->sovraPeakPlayButton = button;
    m_object->SetActive(true);
    Runtime().Step();
    EXPECT_FALSE(button.ActiveSelf());

    // Turned off so that only the second screen can act on the shared button.
    m_object->SetActive(false);
    LandingScreen& next = Runtime().CreateGameObject("NextLanding").AddComponent<LandingScreen>();
    next.m_sovraPeakManager = &peak;
    next.sovraPeakPlayButton = button;
    TamselMeta::SovraPeakEvent event;
    // The latest possible end, so the event cannot expire during the test.
    event.end = std::numeric_limits<std::int64_t>::max();
    event.levels = {"peak_a"};
    peak.SetEvents({std::make_shared<TamselMeta::SovraPeakEvent>(event)});
    Runtime().Step();
    EXPECT_TRUE(button.ActiveSelf());
}

} // namespace
} // namespace test
