/*
 * Registers what the game needs to start: the error channels and their handler, the save data, the
 * backend and UI camera templates, and the boot and loader scenes. RegisterBootContent creates the
 * assets at once, but the templates and scenes are only stored as callbacks. Those callbacks look
 * up managers, payment parts and optional screens by name when they run, so other content may
 * register after this code, as long as it does so before the scenes are built. The loader scene
 * finally hands the managers, the error handler and the camera template to a new GameLoader.
 */
#include "content/boot/BootContent.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/ClientOperationManager.h"
#include "backend/FBNetwork.h"
#include "backend/IPurchasePresenter.h"
#include "backend/Vossel.h"
#include "backend/VosselAssetSource.h"
#include "backend/VosselPayments.h"
#include "backend/VosselServices.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "framework/boot/GameLoader.h"
#include "framework/boot/LoadScene.h"
#include "framework/events/GameEvent.h"
#include "framework/events/IErrorHandler.h"
#include "framework/events/ILoginService.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/save/UserPrefs.h"
#include "framework/ui/popups/PopupHost.h"
#include "meta/Inventory.h"
#include "meta/shop/ShopManager.h"
#include "screens/errors/ErrorHandler.h"

namespace
{

// The managers the loader starts, in start order, by asset name: the save data first. Other areas'
// content creates theirs; they are looked up when scene 1 is built, after every area registered.
constexpr std::array<std::string_view, 21> MANAGER_ASSETS = {"UserPrefs",
                                                             "AssetBundleManager",
                                                             "GameParameters",
                                                             "ServerRequestHandler",
                                                             "ClientOperationManager",
                                                             "UserData",
                                                             "Inventory",
                                                             "ShopManager",
                                                             "OfferManager",
                                                             "RewardManager",
                                                             "SovraPeakManager",
                                                             "LevelCollectionEventManager",
                                                             "TolberEventManager",
                                                             "ZippetEventManager",
                                                             "SpecialEventManager",
                                                             "WinStreakEventManager",
                                                             "LifeManager",
                                                             "PlayerStatistics",
                                                             "TeamManager",
                                                             "CoreManager",
                                                             "MetaManager"};

// Cameras draw in order of depth, so a high value puts the UI over any camera with a lower one.
constexpr float UI_CAMERA_DEPTH = 100.0f;
// Half the reference height of 750: one world unit a reference pixel.
constexpr float UI_CAMERA_ORTHOGRAPHIC_SIZE = 375.0f;

// Makes a listener on the channel and calls `wire` at once to add the handlers to its response.
// The caller owns the listener and must store it, since dropping the pointer destroys it.
template <class Handler>
std::unique_ptr<Vantu::GameEventListener> ListenerOn(Vantu::GameEvent& channel, Handler&& wire)
{
    auto listener = std::make_unique<Vantu::GameEventListener>();
    listener->SetListenEvent(&channel);
    wire(listener->Response());
    return listener;
}

// Creates the error handler and subscribes it to both error channels. The disk channel is made
// here; the network channel is passed in because the loader scene needs the same one. The handler
// stores its own listeners, so they live as long as it does.
ErrorHandler& CreateErrorHandler(engine::AssetRegistry& assets, Vantu::GameEvent& networkError)
{
    Vantu::GameEvent& diskError = assets.Create<Vantu::GameEvent>(std::string(Vantu::ErrorChannels::DISK_ERROR_EVENT));
    ErrorHandler& handler = assets.Create<ErrorHandler>("ErrorHandler");
    handler.ErrorListeners.push_back(ListenerOn(diskError, [&handler](Vantu::GameEventResponse& response) {
        response.Add(handler, "OnDiskError", &ErrorHandler::OnDiskError);
    }));
    handler.ErrorListeners.push_back(ListenerOn(networkError, [&handler](Vantu::GameEventResponse& response) {
        response.Add(handler, "OnNetworkError", &ErrorHandler::OnNetworkError);
    }));
    // The loader is looked up at each request, because none exists yet when the handler is
    // created. A request made while there is no loader is dropped.
    handler.ReloginRequest = [](int delay) {
        if (Vantu::GameLoader* loader = Vantu::GameLoader::LoaderInstance())
        {
            loader->ReLogin(delay);
        }
    };
    return handler;
}

// Returns the managers in the order of MANAGER_ASSETS, which is the order they start in. A missing
// one is logged and left out, so the list can be shorter than the table but never holds a gap:
// without "OfferManager", "RewardManager" comes straight after "ShopManager".
std::vector<engine::Ref<engine::Asset>> FindManagers(const engine::AssetRegistry& assets)
{
    std::vector<engine::Ref<engine::Asset>> managers;
    for (std::string_view name : MANAGER_ASSETS)
    {
        if (engine::Asset* manager = assets.Find<engine::Asset>(name))
        {
            managers.emplace_back(manager);
        }
        else
        {
            Vantu::Debug::LogError(
                "[BootContent] No manager asset \"" + std::string(name) + "\": the loader starts without it", true);
        }
    }
    return managers;
}

// Fills in the payments' collaborators by asset name; one that is not registered leaves its field
// null. It is called while the "Vossel" template is being instantiated, so it finds assets
// registered after the template was.
void WirePayments(engine::AssetRegistry& assets, VosselPayments& payments)
{
    payments.m_clientOperationManager = assets.Find<ClientOperationManager>("ClientOperationManager");
    payments.m_inventory = assets.Find<TamselMeta::Inventory>("Inventory");
    payments.m_shopManager = assets.Find<TamselMeta::ShopManager>("ShopManager");
    payments.m_userPrefs = assets.Find<Vantu::IO::UserPrefs>("UserPrefs");
    payments.m_networkErrorEvent =
        assets.Find<Vantu::GameEvent>(std::string(Vantu::ErrorChannels::NETWORK_ERROR_EVENT));
    // Looked up through its interface, which keeps the payments independent of the screen that
    // presents a purchase.
    payments.m_purchasePresenter = assets.Find<IPurchasePresenter>("PurchasePresenter");
}

// Stores the two builders without running them; each instantiation builds a new object tree.
void RegisterTemplates(engine::TemplateRegistry& templates)
{
    templates.Register({"Vossel", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                            engine::GameObject& root = runtime.CreateGameObject("Vossel", parent);
                            // The social account link logs in with the social network's credentials.
                            root.AddComponent<Vossel>().networkProvider = Zelk::NetworkProvider::ProviderFacebook;
                            root.AddComponent<FBNetwork>();
                            // Payments and services share a child of the root, so destroying the
                            // root takes them with it.
                            engine::GameObject& child =
                                runtime.CreateGameObject("VosselServices", &root.GetTransform());
                            WirePayments(runtime.GetAssets(), child.AddComponent<VosselPayments>());
                            auto& services = child.AddComponent<VosselServices>();
                            // Gathers the config containers registered by the time of
                            // instantiation; one registered later is not picked up by these
                            // services.
                            for (const TamselMeta::IConfigContainer* container :
                                 runtime.GetAssets().FindAll<TamselMeta::IConfigContainer>())
                            {
                                services.builtInConfigContainers.push_back(container);
                            }
                            return root;
                        }});
    templates.Register({"UICamera", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                            engine::GameObject& root = runtime.CreateGameObject("UICamera", parent);
                            // The popup host's canvas draws with the camera of this tag.
                            root.SetTag(Vantu::UI::PopupHost::UI_CAMERA_TAG);
                            engine::Camera& camera = root.AddComponent<engine::Camera>();
                            camera.SetDepth(UI_CAMERA_DEPTH);
                            // Clears nothing, so the picture of the cameras that drew earlier
                            // stays visible behind the UI.
                            camera.SetClearFlags(engine::CameraClearFlags::Nothing);
                            camera.SetOrthographicSize(UI_CAMERA_ORTHOGRAPHIC_SIZE);
                            // Only the UI layer: drawing every layer, it painted the whole level again,
                            // in miniature, over the centre of the board.
                            const int uiLayer = runtime.GetServer<engine::Physics2D>().NameToLayer("UI");
                            // The mask has one bit per layer, so a layer index of 5 would give 1
                            // << 5 = 32. An unknown name gives a negative index, which cannot be
                            // shifted by; the mask is then 0 and the camera draws nothing.
                            camera.SetCullingMask(uiLayer >= 0 ? 1 << uiLayer : 0);
                            return root;
                        }});
}

} // namespace

// The entry point for boot content, to be called before scene 0 is loaded. The order inside
// matters: the network channel comes before the handler that listens to it, and the templates
// before the camera lookup.
void RegisterBootContent(engine::Runtime& runtime)
{
    // The backend client is the run's login service, made when the boot loader first asks for it.
    Vantu::SingletonRegistry::Of(runtime).SetProvider<Vantu::ILoginService>([] { return Vossel::Services(); });
    engine::AssetRegistry& assets = runtime.GetAssets();
    Vantu::GameEvent& networkError =
        assets.Create<Vantu::GameEvent>(std::string(Vantu::ErrorChannels::NETWORK_ERROR_EVENT));
    const engine::Ref<ErrorHandler> errorHandler = &CreateErrorHandler(assets, networkError);
    assets.Create<Vantu::IO::UserPrefs>("UserPrefs");
    // The remote-asset users (level packs, bundles) reach the login through this.
    assets.Create<VosselAssetSource>("VosselAssetSource");
    RegisterTemplates(runtime.GetTemplates());
    // Found only because RegisterTemplates has just run; the loader scene keeps this pointer for
    // later.
    const engine::Template* uiCamera = runtime.GetTemplates().Find("UICamera");

    engine::SceneManager& scenes = runtime.GetSceneManager();
    // Scene 0 holds just the object that carries LoadScene, plus the logo if there is one. A
    // missing logo is no error.
    scenes.RegisterScene(0, "Boot", [&runtime](engine::Scene&) {
        runtime.CreateGameObject("LoadScene").AddComponent<Vantu::LoadScene>();
        // The start logo's sound, when the audio content registered it.
        if (const engine::Template* logo = runtime.GetTemplates().Find("StartLogo"))
        {
            runtime.Instantiate(*logo);
        }
    });
    // The scene callback runs long after this function has returned, so it captures this handle by
    // value.
    const engine::Ref<Vantu::GameEvent> networkErrorRef = &networkError;
    // Registered under the loader's own reload index, so a reload comes back to this scene. Each
    // time it is built it makes a new GameLoader and looks the managers up again.
    scenes.RegisterScene(Vantu::GameLoader::RELOAD_SCENE_INDEX, "Loader",
                         [&runtime, errorHandler, networkErrorRef, uiCamera](engine::Scene&) {
                             auto& loader = runtime.CreateGameObject("GameLoader").AddComponent<Vantu::GameLoader>();
                             loader.uiCamera = uiCamera;
                             loader.initializeList = FindManagers(runtime.GetAssets());
                             loader.m_errorHandler = errorHandler;
                             loader.NetworkErrorGameEvent = networkErrorRef;
                             // The splash holds the player here until the loader is done.
                             if (const engine::Template* splash = runtime.GetTemplates().Find("SplashScreen"))
                             {
                                 runtime.Instantiate(*splash);
                             }
                         });
}
