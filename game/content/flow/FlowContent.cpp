/*
 * Sets up the level flow: the level manager with the assets and event channels it works through,
 * the object that acts when a level ends, and the popup templates. Communication runs over
 * channels found by name, so a sender and a listener meet by asking for the same name. Assets are
 * looked up at registration, so those the manager depends on must be in the registry before
 * RegisterFlowContent runs. AddFlowPopupPrefabs comes after it, since it hands over only templates
 * that are already registered.
 */
#include "content/flow/FlowContent.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/ClientOperationManager.h"
#include "backend/VosselAssetSource.h"
#include "content/builders/UIBuilders.h"
#include "content/flow/FlowExits.h"
#include "content/style/UIStyle.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "flow/CoreManager.h"
#include "flow/CoreProgress.h"
#include "framework/events/GameEvent.h"
#include "framework/save/UserPrefs.h"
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
    // Also the button's object name, from which UIBuild::Clicks picks the click sound.
    const char* name;
    const char* labelKey;
    void (T::*onClick)();
};

// A panel with the title and a row of buttons, each calling its member of the popup.
template <typename T>
engine::Template PopupTemplate(const char* name, const char* titleKey, std::vector<ButtonSpec<T>> buttons)
{
    // The template outlives this call, so the builder captures its own copy of the button list.
    // The name and title are kept as bare pointers, and so are the strings in each spec; they must
    // stay valid as long as the template, as string literals do.
    return {name,
            [name, titleKey, buttons](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                RectTransform& root = UIBuild::Stretched(runtime, name, parent);
                T& popup = root.GetGameObject().AddComponent<T>();
                RectTransform& panel = UIBuild::TitledPanel(runtime, root, Style::Size::Popup, titleKey);
                const float width = Style::Size::Button.x;
                const float count = static_cast<float>(buttons.size());
                // Centres the row on the panel: the first button stands half the row's total step
                // to the left. With two buttons and a step of 300, x runs -150, 150; with three,
                // -300, 0, 300; a single button stands at 0.
                float x = -(count - 1.0f) * (width + Style::Spacing::Gap) / 2.0f;
                for (const ButtonSpec<T>& spec : buttons)
                {
                    // A click can come when the popup no longer exists; the Ref is then empty and
                    // the click does nothing.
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

// The cover: four large clouds, one from each corner, that meet over the screen; no shade and
// nothing to press.
engine::GameObject& BuildCloudTransitionPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "CloudTransitionPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<CloudTransitionPopup>();
    popup.m_showShade = false;
    RectTransform& clouds = UIBuild::Stretched(runtime, "Clouds", &root);
    // The popup gets the parent of the four holders, so what it does to the clouds goes through
    // this one rect.
    popup.m_cloudRoot = clouds;
    constexpr Vector2 CLOUD_SIZE{900.0f, 1000.0f};
    // The offsets are smaller than half a cloud, so the clouds overlap at the centre: the left
    // ones span -650 to 250 across and the right ones -250 to 650, and the upper and lower pairs
    // share the band from -160 to 160. Together they cover 1300 by 1680 units; a larger offset or
    // a smaller cloud narrows the overlap.
    for (const Vector2 corner :
         {Vector2{-200.0f, 340.0f}, Vector2{200.0f, 340.0f}, Vector2{-200.0f, -340.0f}, Vector2{200.0f, -340.0f}})
    {
        // Each cloud sits at the centre of its own holder, so the holder keeps the resting place
        // while the cloud can be moved relative to it.
        RectTransform& holder = UIBuild::Placed(runtime, "Holder", &clouds, corner, CLOUD_SIZE);
        UIBuild::Panel(UIBuild::Placed(runtime, "Cloud", &holder, {0.0f, 0.0f}, CLOUD_SIZE), Style::Palette::Cloud,
                       CLOUD_SIZE.x * 0.3f);
    }
    return root.GetGameObject();
}

// A name without a template is skipped without an error, and the host then has no prefab for that
// popup type from here.
template <typename T>
void AddIfRegistered(engine::Runtime& runtime, Vantu::UI::PopupHost& host, const char* name)
{
    if (const engine::Template* prefab = runtime.GetTemplates().Find(name))
    {
        host.AddPopupPrefab<T>(*prefab);
    }
}

// Finds the channel of that name or creates it, so whichever side asks first makes it and the
// order of registration does not matter. A misspelt name gives a new, separate channel instead of
// an error.
Vantu::GameEvent& Channel(engine::AssetRegistry& assets, const char* name)
{
    if (auto* existing = assets.Find<Vantu::GameEvent>(name))
    {
        return *existing;
    }
    return assets.Create<Vantu::GameEvent>(name);
}

// Connects the listener to its channel and its response but does not start it; for FlowExits that
// happens in its Listen().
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
    // An asset that is not registered yet leaves its field empty, and nothing here looks it up
    // again later.
    manager.sceneContainer = assets.Find<VurOzaCore::SceneContainer>("SceneContainer");
    manager.userPrefs = assets.Find<Vantu::IO::UserPrefs>("UserPrefs");
    manager.remoteAssets = assets.Find<VosselAssetSource>("VosselAssetSource");
    manager.gameParameters = assets.Find<TamselMeta::GameParameters>("GameParameters");
    manager.inventory = assets.Find<TamselMeta::Inventory>("Inventory");
    auto& progress = assets.Create<VurOzaCore::CoreProgress>("CoreProgress");
    // Progress shares the manager's own preferences and inventory, so those two fields must be
    // filled before this point.
    progress.UserPrefs = manager.userPrefs;
    progress.Inventory = manager.inventory;
    progress.ProgressChangedEvent = &Channel(assets, "ProgressChangedEvent");
    manager.coreProgress = &progress;
    manager.lifeManager = assets.Find<TamselMeta::LifeManager>("LifeManager");
    manager.operationManager = assets.Find<ClientOperationManager>("ClientOperationManager");
    manager.playerStatistics = assets.Find<TamselMeta::PlayerStatistics>("PlayerStatistics");
    manager.builtInFolder = runtime.GetOptions().dataPath;
    // The manager and the event need each other: the manager asks for the current level name, the
    // event for the number of levels. Both callbacks go through a Ref and answer with an empty
    // string or 0 once the other side is gone.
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
    // The two streak callbacks are set only when the event exists, so the manager's fields keep
    // their initial state without it.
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
    // Both retry channels lead to the same handler, and so do abandoning and completing a level
    // below. Each needs a slot of its own, because a listener holds a single channel. The channels
    // are read from the manager's fields, so this has to follow their assignment above.
    Listen(exits.listeners[0], *manager.retryLevelEvent, exits, "Retry", &FlowExits::Retry);
    Listen(exits.listeners[1], *manager.retryChampionsLeagueLevelEvent, exits, "Retry", &FlowExits::Retry);
    Listen(exits.listeners[2], *manager.abandonLevelEvent, exits, "EndRun", &FlowExits::EndRun);
    Listen(exits.listeners[3], *manager.m_levelCompleteExitEvent, exits, "EndRun", &FlowExits::EndRun);
    Listen(exits.listeners[4], Channel(assets, "SplashLoadLevelEvent"), exits, "PlaySagaLevel",
           &FlowExits::PlaySagaLevel);
    Listen(exits.listeners[5], Channel(assets, "SplashShownEvent"), exits, "ShowMap", &FlowExits::ShowMap);
    // FlowExits::EndRun quits the application when this channel is null, so it is set before
    // listening starts.
    exits.loadMetaLevelEvent = &Channel(assets, "LoadMetaLevelEvent");
    exits.Listen();
}

} // namespace

void RegisterFlowContent(engine::Runtime& runtime)
{
    RegisterCoreManager(runtime);
    engine::TemplateRegistry& templates = runtime.GetTemplates();
    templates.Register({"CloudTransitionPopup", BuildCloudTransitionPopup});
    templates.Register(PopupTemplate<NewsFeedCrossPromoPopup>(
        "NewsFeedCrossPromoPopup", "NewsFeed/Title", {{"Close", "Common/Close", &NewsFeedCrossPromoPopup::Close}}));
}

void AddFlowPopupPrefabs(engine::Runtime& runtime, Vantu::UI::PopupHost& host)
{
    AddIfRegistered<CloudTransitionPopup>(runtime, host, "CloudTransitionPopup");
    // RegisterFlowContent does not register this template, so the shop is added only if it has
    // been registered elsewhere by now.
    AddIfRegistered<ShopPopup>(runtime, host, "ShopPopup");
    AddIfRegistered<NewsFeedCrossPromoPopup>(runtime, host, "NewsFeedCrossPromoPopup");
}
