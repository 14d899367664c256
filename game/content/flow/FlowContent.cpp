#include "content/flow/FlowContent.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/ClientOperationManager.h"
#include "backend/VosselAssetSource.h"
#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/builders/GoalRow.h"
#include "content/builders/UIBuilders.h"
#include "content/flow/FlowExits.h"
#include "content/style/UIStyle.h"
#include "engine/core/Runtime.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/CoreManager.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/Debug.h"
#include "framework/save/UserPrefs.h"
#include "framework/ui/animation/SpineGraphicAnimator.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/runtime/SceneContainer.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "meta/PlayerStatistics.h"
#include "meta/events/SovraPeakManager.h"
#include "meta/events/WinStreakEventManager.h"
#include "screens/events/NewsFeedCrossPromoPopup.h"
#include "screens/level/CloudTransitionPopup.h"
#include "screens/level/LevelCompletePopup.h"
#include "screens/level/LevelFailPopup.h"
#include "screens/shop/ShopPopup.h"

namespace
{

using engine::RectTransform;
using engine::Vector2;

namespace Style = UIStyle;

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
                RectTransform& root = UIBuild::Stretched(runtime, name, parent);
                T& popup = root.GetGameObject().AddComponent<T>();
                RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, Style::Size::Popup);
                UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
                UIBuild::Ribbon(runtime, &panel, {0.0f, 116.0f}, 520.0f);
                UIBuild::Label(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 110.0f}, {600.0f, 80.0f}),
                               Style::FontSize::Title, titleKey);
                const float width = Style::Size::Button.x;
                const float count = static_cast<float>(buttons.size());
                float x = -(count - 1.0f) * (width + Style::Spacing::Gap) / 2.0f;
                for (const ButtonSpec<T>& spec : buttons)
                {
                    engine::Ref<T> owner = popup;
                    UIBuild::Button(runtime, spec.name, &panel, {x, -100.0f}, Style::Size::Button,
                                    Style::Palette::Confirm, spec.labelKey, [owner, onClick = spec.onClick] {
                                        if (T* target = owner.Get())
                                        {
                                            (target->*onClick)();
                                        }
                                    });
                    x += width + Style::Spacing::Gap;
                }
                return root.GetGameObject();
            }};
}

// The level end's skeletons: shapes only, with every animation the popup plays and the events it
// waits for ("Skip" while the character starts, "PopupHandsAppear" as it ends).
constexpr const char* LEVEL_END_SKELETON = R"({"scale": 0.01,
 "bones": [{"name": "root"},
           {"name": "body", "parent": "root", "x": 0, "y": 0, "shape": "Circle", "width": 160, "height": 160,
            "color": [0.98, 0.78, 0.22, 1], "order": 0}],
 "animations": [
  {"name": "Start", "duration": 1.2, "events": [{"name": "Skip", "time": 0.4}],
   "bones": {"body": {"scale": [{"time": 0, "x": 0.2, "y": 0.2}, {"time": 0.6, "x": 1.2, "y": 1.2},
                               {"time": 1.2, "x": 1, "y": 1}]}}},
  {"name": "End", "duration": 0.8, "events": [{"name": "PopupHandsAppear", "time": 0.5}],
   "bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.4, "x": 1.3, "y": 0.8},
                               {"time": 0.8, "x": 1, "y": 1}]}}},
  {"name": "PreEndingLoop", "duration": 0.6, "events": [],
   "bones": {"body": {"rotation": [{"time": 0, "angle": 0}, {"time": 0.3, "angle": 8}, {"time": 0.6, "angle": 0}]}}},
  {"name": "PopupLoop", "duration": 1.0, "events": [],
   "bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 1.05, "y": 0.95},
                               {"time": 1, "x": 1, "y": 1}]}}}]})";

Vantu::SpineGraphicAnimator& LevelEndAnimator(engine::Runtime& runtime, const char* name, engine::Transform* parent,
                                              Vector2 position, Vector2 size,
                                              const std::shared_ptr<const engine::SkeletonData>& data)
{
    RectTransform& rect = UIBuild::Placed(runtime, name, parent, position, size);
    auto& skeleton = rect.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    skeleton.SetSkeletonData(data);
    skeleton.SetRaycastTarget(false);
    return rect.GetGameObject().AddComponent<Vantu::SpineGraphicAnimator>();
}

// The won level: the darkening overlay, the character, the lettering and the bottom animation over
// the panel with the title and the continue button, and the character's hands over the panel.
engine::GameObject& BuildLevelCompletePopup(engine::Runtime& runtime, engine::Transform* parent)
{
    std::string error;
    const std::shared_ptr<const engine::SkeletonData> skeleton =
        engine::SkeletonData::Parse(LEVEL_END_SKELETON, &error);
    if (!skeleton)
    {
        Vantu::Debug::LogError("[FlowContent] Level end skeleton: " + error);
    }
    RectTransform& root = UIBuild::Stretched(runtime, "LevelCompletePopup", parent);
    auto& popup = root.GetGameObject().AddComponent<LevelCompletePopup>();
    popup.m_showShade = false;
    popup.GameParameters = runtime.GetAssets().Find<TamselMeta::GameParameters>("GameParameters");
    RectTransform& overlay = UIBuild::Stretched(runtime, "Overlay", &root);
    auto& overlayImage = overlay.GetGameObject().AddComponent<engine::Image>();
    overlayImage.SetColor(Style::Palette::Shade);
    popup.Overlay = overlayImage;
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, Style::Size::Popup);
    UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
    UIBuild::Ribbon(runtime, &panel, {0.0f, 116.0f}, 520.0f);
    UIBuild::Label(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 110.0f}, {600.0f, 80.0f}), Style::FontSize::Title,
                   "LevelComplete/Title");
    const engine::Ref<LevelCompletePopup> owner = popup;
    UIBuild::Button(runtime, "Continue", &panel, {0.0f, -100.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/Continue", [owner] {
                        if (LevelCompletePopup* live = owner.Get())
                        {
                            live->ContinueClicked();
                        }
                    });
    popup.background = panel;
    auto& number = UIBuild::Label(UIBuild::Placed(runtime, "LevelNumber", &panel, {0.0f, 62.0f}, {600.0f, 40.0f}),
                                  Style::FontSize::Body);
    number.SetArguments({{"LevelNumber", "1"}});
    number.SetText("LevelComplete/Level");
    popup.LevelNumberText = number;
    popup.GoalInfo = GoalRow(runtime, panel, {0.0f, 12.0f});
    RectTransform& hands =
        UIBuild::Placed(runtime, "Hands", &panel, {0.0f, Style::Size::Popup.y * 0.5f}, {260.0f, 40.0f});
    UIBuild::Panel(hands, Style::Palette::Accent, Style::Radius::Chip);
    // The won level's stars stand on the hands, and come with them.
    for (int star = -1; star <= 1; ++star)
    {
        const float size = star == 0 ? 96.0f : 72.0f;
        auto& image = UIBuild::Placed(runtime, "Star", &hands, {star * 84.0f, star == 0 ? 14.0f : 0.0f}, {size, size})
                          .GetGameObject()
                          .AddComponent<engine::Image>();
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
        image.SetEnabled(false);
        ArtSprites::Of(runtime).Show(image, ArtNames::STAR);
    }
    popup.TolberHands = hands.GetGameObject();
    popup.LevelEndCenter =
        LevelEndAnimator(runtime, "LevelEndCenter", &root, {0.0f, 330.0f}, {300.0f, 300.0f}, skeleton);
    popup.LevelEndText = LevelEndAnimator(runtime, "LevelEndText", &root, {0.0f, 520.0f}, {500.0f, 150.0f}, skeleton);
    Vantu::SpineGraphicAnimator& bottom =
        LevelEndAnimator(runtime, "LevelEndBottom", &root, {0.0f, -480.0f}, {400.0f, 300.0f}, skeleton);
    bottom.GetGameObject().SetActive(false);
    popup.LevelEndBottom = bottom;
    return root.GetGameObject();
}

// The cover: four large clouds, one from each corner, that meet over the screen; no shade and
// nothing to press.
engine::GameObject& BuildCloudTransitionPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "CloudTransitionPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<CloudTransitionPopup>();
    popup.m_showShade = false;
    RectTransform& clouds = UIBuild::Stretched(runtime, "Clouds", &root);
    popup.m_cloudRoot = clouds;
    constexpr Vector2 CLOUD_SIZE{900.0f, 1000.0f};
    for (const Vector2 corner :
         {Vector2{-200.0f, 340.0f}, Vector2{200.0f, 340.0f}, Vector2{-200.0f, -340.0f}, Vector2{200.0f, -340.0f}})
    {
        RectTransform& holder = UIBuild::Placed(runtime, "Holder", &clouds, corner, CLOUD_SIZE);
        UIBuild::Panel(UIBuild::Placed(runtime, "Cloud", &holder, {0.0f, 0.0f}, CLOUD_SIZE), Style::Palette::Cloud,
                       CLOUD_SIZE.x * 0.3f);
    }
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
    if (auto* peak = assets.Find<TamselMeta::SovraPeakManager>("SovraPeakManager"))
    {
        const engine::Ref<const TamselMeta::SovraPeakManager> event = peak;
        manager.currentPeakLevelName = [event] {
            return event ? event->GetCurrentLevelName().value_or(std::string()) : std::string();
        };
        manager.sovraPeakManager = peak;
        const engine::Ref<const CoreManager> levels = &manager;
        peak->TotalLevelCount = [levels] { return levels ? levels->TotalLevelCount() : 0; };
    }
    if (auto* found = assets.Find<TamselMeta::WinStreakEventManager>("WinStreakEventManager"))
    {
        const engine::Ref<TamselMeta::WinStreakEventManager> streak = found;
        manager.winStreak = [streak] { return streak ? streak->GetStreak() : 0; };
        manager.winStreakLost = [streak] {
            if (streak)
            {
                streak->LevelFailed();
            }
        };
    }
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
    templates.Register({"LevelCompletePopup", BuildLevelCompletePopup});
    templates.Register(PopupTemplate<LevelFailPopup>("LevelFailPopup", "LevelFail/Title",
                                                     {{"Retry", "Common/Retry", &LevelFailPopup::Button1Clicked},
                                                      {"Leave", "Common/Leave", &LevelFailPopup::Button2Clicked}}));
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
    AddIfRegistered<ShopPopup>(runtime, host, "ShopPopup");
    AddIfRegistered<NewsFeedCrossPromoPopup>(runtime, host, "NewsFeedCrossPromoPopup");
}
