#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventRaiser.h"
#include "meta/LifeManager.h"
#include "screens/CloudTransitionPopup.h"
#include "screens/PlayButton.h"
#include "screens/PlayLevelPopup.h"

namespace screens::test
{
namespace
{

using Vantu::UI::PopupHost;
using State = GenericPlayPopup::ContentState;

constexpr const char* LEVEL = R"({"levelGoalData":{"movesAmount":20,"goals":[{"amount":12}]}})";

// The level flow's part, scripted: which read (1st, 2nd, 3rd) finds the level text, and how many
// frames a download runs.
class ScriptedLevelFlow final : public IPlayLevelFlow
{
public:
    int foundOnRead = 0;
    int downloadFrames = 0;
    int reads = 0;
    int downloads = 0;
    int builtInSwitches = 0;
    int originMap = 0;

    bool GetLevelJsonByNumber(int /*levelNumber*/, const VurOzaCore::ILevelStore::LevelLoaded& onLoaded) override
    {
        ++reads;
        onLoaded(reads == foundOnRead ? LEVEL : "");
        return true;
    }
    void TryDownloadLevels(bool downloadAll) override
    {
        EXPECT_FALSE(downloadAll) << "the saga popup downloads the packs around the current level";
        ++downloads;
        m_downloading = downloadFrames;
    }
    bool IsDownloadingLevelFiles() const override { return m_downloading-- > 0; }
    bool TryProcessBuiltInLevels() override
    {
        ++builtInSwitches;
        return true;
    }
    void SetOriginScreenToMap() override { ++originMap; }

private:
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
            popup.CoreManager = &m_flow;
            root.AddComponent<Vantu::GameEventRaiser>().targetEvent = &m_load;
            engine::RectTransform& play = engine::RectTransform::Create(runtime, "Play", &root.GetTransform());
            popup.PlayButton = play.GetGameObject().AddComponent<engine::Button>();
            popup.LoadingParent = runtime.CreateGameObject("Loading", &root.GetTransform());
            popup.ErrorParent = runtime.CreateGameObject("Error", &root.GetTransform());
        });
        m_load.OnEvent = [this] { ++m_loads; };
    }

    PlayLevelPopup* ShowAndSettle()
    {
        PlayLevelPopup* popup = PopupHost::Show<PlayLevelPopup>();
        Runtime().RunFrames(30);
        return popup;
    }

    bool PlayUsable(const PlayLevelPopup& popup) const { return popup.PlayButton->IsEnabled(); }

    ScriptedLevelFlow m_flow;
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
    const Case cases[] = {
        {"found at once", 1, State::Ready, 1, 0, 0},
        {"arrives with the download", 2, State::Ready, 2, 1, 0},
        {"found in the built-in packs", 3, State::Ready, 3, 1, 1},
        {"missing everywhere", 0, State::Error, 3, 1, 1},
    };
    for (const Case& entry : cases)
    {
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
        popup->CloseImmediate();
        Runtime().RunFrames(2);
    }
}

TEST_F(PlayPopupTest, TheAppearAnimationNeverEnablesPlayWhileLoading)
{
    m_flow.foundOnRead = 2;
    m_flow.downloadFrames = 100;
    PlayLevelPopup* popup = ShowAndSettle();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetState(), Vantu::UI::Popup::State::Idle);
    EXPECT_EQ(popup->GetContentState(), State::Loading);
    EXPECT_TRUE(popup->LoadingParent->ActiveSelf());
    EXPECT_FALSE(PlayUsable(*popup));
    Runtime().RunFrames(100);
    EXPECT_EQ(popup->GetContentState(), State::Ready);
    EXPECT_TRUE(PlayUsable(*popup));
}

TEST_F(PlayPopupTest, AnUnreadableLevelTextIsLoggedAndCountsAsMissing)
{
    PlayLevelPopup* popup = ShowAndSettle();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->FindLevelGoalsFromLevelJson(""));
    EXPECT_FALSE(popup->FindLevelGoalsFromLevelJson("{not json"));
    EXPECT_TRUE(Log().Contains("JSON load error:\n", engine::LogType::Error));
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
    button.m_lifeManager = nullptr;
    button.OpenPlayPopup();
    EXPECT_TRUE(PopupHost::IsOpen<PlayLevelPopup>());
}

} // namespace
} // namespace screens::test
