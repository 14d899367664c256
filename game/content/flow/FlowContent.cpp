#include "content/flow/FlowContent.h"

#include <string>
#include <utility>
#include <vector>

#include "backend/ClientOperationManager.h"
#include "backend/VosselAssetSource.h"
#include "content/flow/FlowExits.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/GameEvent.h"
#include "framework/save/UserPrefs.h"
#include "framework/ui/LocalizedText.h"
#include "framework/ui/PopupHost.h"
#include "level/flow/CoreManager.h"
#include "level/runtime/GameplayPayloads.h"
#include "level/runtime/SceneContainer.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "meta/PlayerStatistics.h"
#include "screens/CloudTransitionPopup.h"
#include "screens/LevelCompletePopup.h"
#include "screens/LevelFailPopup.h"
#include "screens/NewsFeedCrossPromoPopup.h"
#include "screens/OutOfCoinsPopup.h"
#include "screens/OutOfLivesPopup.h"
#include "screens/OutOfMovesPopup.h"
#include "screens/OutOfPowerupsPopup.h"
#include "screens/ShopPopup.h"

namespace
{

using engine::RectTransform;
using engine::Vector2;

const engine::Color PANEL_COLOR{0.16f, 0.36f, 0.72f, 1.0f};
const engine::Color BUTTON_COLOR{0.20f, 0.70f, 0.30f, 1.0f};
const engine::Color CLOUD_COLOR{0.92f, 0.95f, 1.0f, 1.0f};
constexpr float BUTTON_WIDTH = 220.0f;
constexpr float BUTTON_GAP = 20.0f;

RectTransform& Placed(engine::Runtime& runtime, const char* name, engine::Transform* parent, Vector2 position,
                      Vector2 size)
{
    RectTransform& rect = RectTransform::Create(runtime, name, parent);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

RectTransform& Stretched(engine::Runtime& runtime, const char* name, engine::Transform* parent)
{
    RectTransform& rect = RectTransform::Create(runtime, name, parent);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}

void Label(RectTransform& rect, int fontSize, const std::string& key)
{
    auto& label = rect.GetGameObject().AddComponent<Vantu::UI::LocalizedText>();
    label.SetFontSize(fontSize);
    label.SetColor(engine::Color::White());
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    label.SetText(key);
}

/// One button of a popup: its label key and what a click calls on the popup.
template <typename T>
struct ButtonSpec
{
    const char* name;
    const char* labelKey;
    void (T::*onClick)();
};

// A panel with the title and a row of buttons, each calling its member of the popup.
template <typename T>
engine::Template PopupTemplate(const char* name, const char* titleKey, std::vector<ButtonSpec<T>> buttons)
{
    return {name,
            [name, titleKey, buttons](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                RectTransform& root = Stretched(runtime, name, parent);
                T& popup = root.GetGameObject().AddComponent<T>();
                RectTransform& panel = Placed(runtime, "Panel", &root, {0.0f, 0.0f}, {720.0f, 420.0f});
                panel.GetGameObject().AddComponent<engine::Image>().SetColor(PANEL_COLOR);
                Label(Placed(runtime, "Title", &panel, {0.0f, 120.0f}, {680.0f, 80.0f}), 44, titleKey);
                const float count = static_cast<float>(buttons.size());
                float x = -(count - 1.0f) * (BUTTON_WIDTH + BUTTON_GAP) / 2.0f;
                for (const ButtonSpec<T>& spec : buttons)
                {
                    RectTransform& button = Placed(runtime, spec.name, &panel, {x, -110.0f}, {BUTTON_WIDTH, 80.0f});
                    button.GetGameObject().AddComponent<engine::Image>().SetColor(BUTTON_COLOR);
                    engine::Ref<T> owner = popup;
                    button.GetGameObject().AddComponent<engine::Button>().OnClick().AddListener(
                        [owner, onClick = spec.onClick] {
                            if (T* target = owner.Get())
                            {
                                (target->*onClick)();
                            }
                        });
                    Label(Placed(runtime, "Label", &button, {0.0f, 0.0f}, {BUTTON_WIDTH, 80.0f}), 30, spec.labelKey);
                    x += BUTTON_WIDTH + BUTTON_GAP;
                }
                return root.GetGameObject();
            }};
}

// The cover: one full-screen cloud image, no shade and nothing to press.
engine::GameObject& BuildCloudTransitionPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = Stretched(runtime, "CloudTransitionPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<CloudTransitionPopup>();
    popup.m_showShade = false;
    Stretched(runtime, "Clouds", &root).GetGameObject().AddComponent<engine::Image>().SetColor(CLOUD_COLOR);
    return root.GetGameObject();
}

template <typename T>
void AddIfRegistered(engine::Runtime& runtime, Vantu::UI::PopupHost& host, const char* name)
{
    if (const engine::Template* prefab = runtime.GetTemplates().Find(name))
    {
        host.AddPopupPrefab<T>(*prefab);
    }
}

Vantu::GameEvent& Channel(engine::AssetRegistry& assets, const char* name)
{
    if (auto* existing = assets.Find<Vantu::GameEvent>(name))
    {
        return *existing;
    }
    return assets.Create<Vantu::GameEvent>(name);
}

template <class Target, class Method>
void Listen(Vantu::GameEventListener& listener, Vantu::GameEvent& channel, Target& target, const char* name,
            Method method)
{
    listener.SetListenEvent(&channel);
    listener.Response().Add(target, name, method);
}

// The level manager, wired to the economy's managers, the level's channels and the backend's asset
// service (offline it plays the device's copies, else the built-in packs).
void RegisterCoreManager(engine::Runtime& runtime)
{
    using VurOzaCore::CoreManager;
    engine::AssetRegistry& assets = runtime.GetAssets();
    auto& manager = assets.Create<CoreManager>("CoreManager");
    manager.sceneContainer = assets.Find<VurOzaCore::SceneContainer>("SceneContainer");
    manager.userPrefs = assets.Find<Vantu::IO::UserPrefs>("UserPrefs");
    manager.remoteAssets = assets.Find<VosselAssetSource>("VosselAssetSource");
    manager.gameParameters = assets.Find<TamselMeta::GameParameters>("GameParameters");
    manager.inventory = assets.Find<TamselMeta::Inventory>("Inventory");
    manager.lifeManager = assets.Find<TamselMeta::LifeManager>("LifeManager");
    manager.operationManager = assets.Find<ClientOperationManager>("ClientOperationManager");
    manager.playerStatistics = assets.Find<TamselMeta::PlayerStatistics>("PlayerStatistics");
    manager.builtInFolder = runtime.GetOptions().dataPath;
    manager.m_levelCompleteEnterEvent = &Channel(assets, "LevelCompleteEnterEvent");
    manager.m_levelFailEnterEvent = &Channel(assets, "LevelFailEnterEvent");
    manager.m_levelFailOutOfLivesEvent = &Channel(assets, "LevelFailOutOfLivesEvent");
    manager.m_levelCompleteExitEvent = &Channel(assets, "LevelCompleteExitEvent");
    manager.abandonLevelEvent = &Channel(assets, "AbandonLevelEvent");
    manager.retryLevelEvent = &Channel(assets, "RetryLevelEvent");
    manager.retryChampionsLeagueLevelEvent = &Channel(assets, "RetryChampionsLeagueLevelEvent");
    manager.moreMovesEvent = &Channel(assets, "MoreMovesEvent");
    Listen(manager.loadCoreLevelListener, Channel(assets, "LoadCoreLevelEvent"), manager, "LoadCoreLevel",
           &CoreManager::OnLoadCoreLevel);
    Listen(manager.loadChampionsLeagueLevelListener, Channel(assets, "LoadChampionsLeagueLevelEvent"), manager,
           "LoadSovraPeakLevel", &CoreManager::LoadSovraPeakLevel);
    Listen(manager.movesChangedListener, Channel(assets, "MovesChangedEvent"), manager, "OnMovesChanged",
           &CoreManager::OnMovesChanged);

    auto& exits = assets.Create<FlowExits>("FlowExits");
    exits.coreManager = &manager;
    Listen(exits.listeners[0], *manager.retryLevelEvent, exits, "Retry", &FlowExits::Retry);
    Listen(exits.listeners[1], *manager.retryChampionsLeagueLevelEvent, exits, "Retry", &FlowExits::Retry);
    Listen(exits.listeners[2], *manager.abandonLevelEvent, exits, "EndRun", &FlowExits::EndRun);
    Listen(exits.listeners[3], *manager.m_levelCompleteExitEvent, exits, "EndRun", &FlowExits::EndRun);
    Listen(exits.listeners[4], Channel(assets, "SplashLoadLevelEvent"), exits, "PlaySagaLevel",
           &FlowExits::PlaySagaLevel);
    Listen(exits.listeners[5], Channel(assets, "SplashShownEvent"), exits, "ShowMap", &FlowExits::ShowMap);
    exits.loadMetaLevelEvent = &Channel(assets, "LoadMetaLevelEvent");
    exits.Listen();
}

} // namespace

void RegisterFlowContent(engine::Runtime& runtime)
{
    RegisterCoreManager(runtime);
    engine::TemplateRegistry& templates = runtime.GetTemplates();
    templates.Register({"CloudTransitionPopup", BuildCloudTransitionPopup});
    templates.Register(
        PopupTemplate<LevelCompletePopup>("LevelCompletePopup", "LevelComplete/Title",
                                          {{"Continue", "Common/Continue", &LevelCompletePopup::ContinueClicked}}));
    templates.Register(PopupTemplate<LevelFailPopup>("LevelFailPopup", "LevelFail/Title",
                                                     {{"Retry", "Common/Retry", &LevelFailPopup::Button1Clicked},
                                                      {"Leave", "Common/Leave", &LevelFailPopup::Button2Clicked}}));
    templates.Register(
        PopupTemplate<OutOfMovesPopup>("OutOfMovesPopup", "OutOfMoves/Title",
                                       {{"Buy", "OutOfMoves/Buy", &OutOfMovesPopup::Button1Clicked},
                                        {"GiveUp", "OutOfMoves/GiveUp", &OutOfMovesPopup::Button2Clicked}}));
    templates.Register(PopupTemplate<OutOfLivesPopup>("OutOfLivesPopup", "OutOfLives/Title",
                                                      {{"Buy", "OutOfLives/Buy", &OutOfLivesPopup::Button1Clicked},
                                                       {"Back", "Common/Back", &OutOfLivesPopup::Button2Clicked}}));
    templates.Register(PopupTemplate<OutOfCoinsPopup>("OutOfCoinsPopup", "OutOfCoins/Title",
                                                      {{"Shop", "OutOfCoins/Shop", &OutOfCoinsPopup::Button1Clicked},
                                                       {"Decline", "Common/Back", &OutOfCoinsPopup::Button2Clicked}}));
    templates.Register(PopupTemplate<OutOfPowerupsPopup>("OutOfPowerupsPopup", "OutOfPowerups/Title",
                                                         {{"Buy", "OutOfPowerups/Buy", &OutOfPowerupsPopup::BuyClicked},
                                                          {"Close", "Common/Close", &OutOfPowerupsPopup::Close}}));
    templates.Register(
        PopupTemplate<ShopPopup>("ShopPopup", "Shop/Title", {{"Close", "Common/Close", &ShopPopup::CloseClicked}}));
    templates.Register(PopupTemplate<NewsFeedCrossPromoPopup>(
        "NewsFeedCrossPromoPopup", "NewsFeed/Title", {{"Close", "Common/Close", &NewsFeedCrossPromoPopup::Close}}));
}

void AddFlowPopupPrefabs(engine::Runtime& runtime, Vantu::UI::PopupHost& host)
{
    AddIfRegistered<CloudTransitionPopup>(runtime, host, "CloudTransitionPopup");
    AddIfRegistered<LevelCompletePopup>(runtime, host, "LevelCompletePopup");
    AddIfRegistered<LevelFailPopup>(runtime, host, "LevelFailPopup");
    AddIfRegistered<OutOfMovesPopup>(runtime, host, "OutOfMovesPopup");
    AddIfRegistered<OutOfLivesPopup>(runtime, host, "OutOfLivesPopup");
    AddIfRegistered<OutOfCoinsPopup>(runtime, host, "OutOfCoinsPopup");
    AddIfRegistered<ShopPopup>(runtime, host, "ShopPopup");
    AddIfRegistered<OutOfPowerupsPopup>(runtime, host, "OutOfPowerupsPopup");
    AddIfRegistered<NewsFeedCrossPromoPopup>(runtime, host, "NewsFeedCrossPromoPopup");
}
