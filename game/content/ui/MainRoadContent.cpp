#include "content/ui/MainRoadContent.h"

#include <string>

#include "content/flow/FlowExits.h"
#include "content/builders/UiBuilders.h"
#include "content/builders/UiStyle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/save/UserPrefs.h"
#include "level/flow/CoreManager.h"
#include "level/runtime/SceneContainer.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "screens/LandingScreen.h"
#include "screens/MetaManager.h"
#include "screens/ResourceBar.h"
#include "screens/RewardObjectTargets.h"
#include "screens/SplashScreen.h"

namespace
{

using engine::RectTransform;
namespace Style = UiStyle;

template <typename T>
T* Find(engine::Runtime& runtime, const char* name)
{
    return runtime.GetAssets().Find<T>(name);
}

// A screen-space canvas over the reference resolution with a backdrop filling it.
RectTransform& ScreenCanvas(engine::Runtime& runtime, const char* name)
{
    RectTransform& root = UiBuild::Stretched(runtime, name, nullptr);
    root.GetGameObject().AddComponent<engine::Canvas>();
    root.GetGameObject().AddComponent<engine::CanvasScaler>().SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    UiBuild::Panel(UiBuild::Stretched(runtime, "Backdrop", &root), Style::Palette::Backdrop, 0.0f);
    return root;
}

engine::GameObject& BuildSplash(engine::Runtime& runtime, engine::Transform* parent)
{
    // A run that plays its own level has no splash to hand over, nor clouds to leave behind.
    if (const auto* exits = Find<FlowExits>(runtime, "FlowExits"); exits != nullptr && exits->quitAfterLevel)
    {
        return runtime.CreateGameObject("NoSplash", parent);
    }
    RectTransform& root = ScreenCanvas(runtime, "SplashScreen");
    auto& splash = root.GetGameObject().AddComponent<SplashScreen>();
    splash.m_userPrefs = Find<Vantu::IO::UserPrefs>(runtime, "UserPrefs");
    splash.m_coreProgress = Find<TamselMeta::Inventory>(runtime, "Inventory");
    splash.m_parameters = Find<TamselMeta::GameParameters>(runtime, "GameParameters");
    splash.m_loadCoreLevelEvent = Find<Vantu::GameEvent>(runtime, "SplashLoadLevelEvent");
    splash.onSplashShownEvent = Find<Vantu::GameEvent>(runtime, "SplashShownEvent");
    if (auto* manager = Find<VurOzaCore::CoreManager>(runtime, "CoreManager"))
    {
        const engine::Ref<VurOzaCore::CoreManager> core = manager;
        splash.SetOriginScreenToMap = [core] {
            if (core)
            {
                core->OriginScreen = VurOzaCore::CoreManager::Screens::Map;
            }
        };
    }
    UiBuild::Label(UiBuild::Placed(runtime, "Title", &root, {0.0f, 120.0f}, {640.0f, 120.0f}), 72, "Splash/Title");
    UiBuild::Label(UiBuild::Placed(runtime, "Loading", &root, {0.0f, -160.0f}, {640.0f, 60.0f}), Style::FontSize::Body,
                   "Splash/Loading");
    return root.GetGameObject();
}

// The bar at the top: coins on the left, lives on the right, each a chip with its count.
engine::Ref<engine::RichText> Counter(engine::Runtime& runtime, RectTransform& bar, const char* name, float x,
                                      engine::Color color)
{
    RectTransform& chip = UiBuild::Placed(runtime, name, &bar, {x, 0.0f}, {220.0f, 64.0f});
    UiBuild::Panel(chip, color, Style::Radius::Chip);
    RectTransform& count = UiBuild::Stretched(runtime, "Count", &chip);
    auto& text = count.GetGameObject().AddComponent<engine::RichText>();
    text.SetFontSize(Style::FontSize::Counter);
    text.SetColor(Style::Palette::Text);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    return text;
}

engine::GameObject& BuildResourceBar(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UiBuild::Stretched(runtime, "ResourceBar", parent);
    RectTransform& bar =
        UiBuild::Anchored(runtime, "Bar", &root, {0.5f, 1.0f}, {0.0f, 0.0f}, {750.0f, Style::Size::ResourceBarHeight});
    UiBuild::Panel(bar, Style::Palette::PanelDark, 0.0f);
    auto& resources = root.GetGameObject().AddComponent<ResourceBar>();
    resources.coins = Counter(runtime, bar, "Coins", -200.0f, Style::Palette::Coin);
    resources.lives = Counter(runtime, bar, "Lives", 200.0f, Style::Palette::Life);
    resources.inventory = Find<TamselMeta::Inventory>(runtime, "Inventory");
    resources.lifeManager = Find<TamselMeta::LifeManager>(runtime, "LifeManager");
    resources.m_gameParameters = Find<TamselMeta::GameParameters>(runtime, "GameParameters");
    resources.m_rewardObjectTargets = Find<RewardObjectTargets>(runtime, "RewardObjectTargets");
    return root.GetGameObject();
}

void BuildMap(engine::Runtime& runtime)
{
    RectTransform& root = ScreenCanvas(runtime, "Map");
    auto& landing = root.GetGameObject().AddComponent<LandingScreen>();
    landing.m_parameters = Find<TamselMeta::GameParameters>(runtime, "GameParameters");
    landing.m_rewardManager = Find<TamselMeta::RewardManager>(runtime, "RewardManager");
    landing.clientOperationManager = Find<ClientOperationManager>(runtime, "ClientOperationManager");
    landing.m_userPrefs = Find<Vantu::IO::UserPrefs>(runtime, "UserPrefs");
    RectTransform& reference = UiBuild::Stretched(runtime, "Reference", &root);
    landing.referenceTransform = reference;

    // Centred anchors: the landing screen sizes its sub-screens to the reference.
    RectTransform& play = UiBuild::Placed(runtime, "PlayScreen", &root, {0.0f, 0.0f}, {750.0f, 1334.0f});
    landing.screens.emplace_back(play);
    landing.m_playScreen = play.GetGameObject();
    const engine::Ref<VurOzaCore::CoreManager> core = Find<VurOzaCore::CoreManager>(runtime, "CoreManager");
    UiBuild::Button(runtime, "PlayButton", &play, {0.0f, -360.0f}, Style::Size::WideButton, Style::Palette::Confirm,
                    "Landing/Play", [core] {
                        if (core)
                        {
                            core->LoadSagaLevel();
                        }
                    });
    RectTransform& level = UiBuild::Placed(runtime, "LevelNumber", &play, {0.0f, 0.0f}, {640.0f, 120.0f});
    auto& levelText = UiBuild::Label(level, 64, "Landing/Level");
    auto* inventory = Find<TamselMeta::Inventory>(runtime, "Inventory");
    levelText.SetArguments({{"LevelNumber", std::to_string(inventory != nullptr ? inventory->GetCurrentLevel() : 1)}});
}

} // namespace

void RegisterMainRoadContent(engine::Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    auto& meta = assets.Create<MetaManager>("MetaManager");
    meta.sceneContainer = assets.Find<VurOzaCore::SceneContainer>("SceneContainer");
    meta.gameParameters = assets.Find<TamselMeta::GameParameters>("GameParameters");
    if (auto* loadMap = assets.Find<Vantu::GameEvent>("LoadMetaLevelEvent"))
    {
        meta.loadMetaLevelListener.SetListenEvent(loadMap);
        meta.loadMetaLevelListener.Response().Add(meta, "LoadMetaLevel", &MetaManager::LoadMetaLevel);
    }
    if (assets.Find<RewardObjectTargets>("RewardObjectTargets") == nullptr)
    {
        assets.Create<RewardObjectTargets>("RewardObjectTargets");
    }
    engine::TemplateRegistry& templates = runtime.GetTemplates();
    templates.Register({"SplashScreen", BuildSplash});
    templates.Register({"ResourceBar", BuildResourceBar});
    runtime.GetSceneManager().RegisterScene(MAP_SCENE_INDEX, "Map", [&runtime](engine::Scene&) { BuildMap(runtime); });
}
