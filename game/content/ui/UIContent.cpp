/*
 * Supplies the UI layer with its localisation and asset-bundle objects, its popup templates, the
 * popup host template and a small test scene. Registration mostly stores recipes: the host is
 * built when its template is instantiated, and the names of popups are looked up at that moment,
 * so a name without a template leaves that popup out instead of failing. The list returned by
 * RegisterPopupTemplates travels inside the host template's closure. When the test scene loads, it
 * creates the tab bar and a UITestScene component, which starts the asset-bundle manager if no
 * localizer exists yet and then shows two popups through the host.
 */
#include "content/ui/UIContent.h"

#include <vector>

#include "backend/VosselAssetSource.h"
#include "content/builders/UIBuilders.h"
#include "content/flow/FlowContent.h"
#include "content/style/UIStyle.h"
#include "content/ui/PopupTemplates.h"
#include "content/ui/ProfileContent.h"
#include "content/ui/ShopContent.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/AssetBundleDownloader.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/SpriteAtlasBundleLoader.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/ui/layout/LayoutFlowPanel.h"
#include "framework/ui/localisation/LocalizedText.h"
#include "framework/ui/localisation/Localizer.h"
#include "framework/ui/popups/PopupHost.h"
#include "framework/ui/views/ContentTags.h"
#include "framework/ui/views/Tab.h"
#include "framework/ui/views/TabSystem.h"
#include "screens/events/EventLeaderboardPopup.h"
#include "screens/level/LevelGoalsPopup.h"
#include "screens/main_road/ChestUnlockPopup.h"
#include "screens/main_road/LevelUpChestPopup.h"
#include "screens/main_road/SettingsPopup.h"
#include "screens/play/PlayLevelPopup.h"
#include "screens/play/SovraPeakPlayPopup.h"
#include "screens/popups/ButtonCallbackPopup.h"
#include "screens/popups/GenericGiftPopup.h"
#include "screens/shop/OfferPopup.h"
#include "screens/shop/ShopIAPBoughtPopup.h"
#include "screens/widgets/ResourceBar.h"

namespace
{

using engine::RectTransform;
using engine::Vector2;
using UIBuild::Placed;
using UIBuild::Stretched;
using Vantu::UI::Hashtable;

// The popup host: an overlay canvas over the reference resolution with, back to front, the banner
// root, the shade and the popup root, knowing the given popups' templates.
// The popup of type T from its template of that name, when one is registered.
template <typename T>
void AddPopupPrefab(engine::Runtime& runtime, Vantu::UI::PopupHost& host, const char* name)
{
    // A name that is not registered is passed over without a message, so the host then has no
    // entry of type T from this call.
    if (const engine::Template* popup = runtime.GetTemplates().Find(name))
    {
        host.AddPopupPrefab<T>(*popup);
    }
}

// The three stretched children are created in drawing order, so reordering these calls changes
// what covers what: banners lie under the shade, popups over it. The result is the root object,
// with the roots and the prefab list already filled in on its PopupHost component.
engine::GameObject& BuildPopupHost(engine::Runtime& runtime, engine::Transform* parent,
                                   const std::vector<PopupTemplate>& popups)
{
    RectTransform& root = RectTransform::Create(runtime, "PopupHost", parent);
    engine::GameObject& object = root.GetGameObject();
    // Canvases with a higher sorting order draw over lower ones. A canvas that must stay above
    // open popups therefore needs a value over 100.
    object.AddComponent<engine::Canvas>().SetSortingOrder(100);
    object.AddComponent<engine::CanvasScaler>().SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    auto& host = object.AddComponent<Vantu::UI::PopupHost>();
    host.m_bannerRoot = Stretched(runtime, "BannerRoot", &root);
    RectTransform& shade = Stretched(runtime, "Shade", &root);
    shade.GetGameObject().AddComponent<engine::Image>().SetColor(UIStyle::Palette::Shade);
    host.m_shade = shade;
    host.m_popupRoot = Stretched(runtime, "PopupRoot", &root);
    // These entries carry their type as a runtime value, so they are pushed into the list
    // directly. The typed helper AddPopupPrefab<T> needs the type at compile time and serves the
    // popups named one by one further down.
    for (const PopupTemplate& popup : popups)
    {
        if (const engine::Template* prefab = runtime.GetTemplates().Find(popup.name))
        {
            host.m_popupPrefabs.push_back({popup.type, prefab});
        }
    }
    AddFlowPopupPrefabs(runtime, host);
    if (const engine::Template* popup = runtime.GetTemplates().Find("LevelUpChestPopup"))
    {
        host.AddPopupPrefab<LevelUpChestPopup>(*popup);
    }
    if (const engine::Template* popup = runtime.GetTemplates().Find("ShopIAPBoughtPopup"))
    {
        host.AddPopupPrefab<ShopIAPBoughtPopup>(*popup);
    }
    AddPopupPrefab<ChestUnlockPopup>(runtime, host, "ChestUnlockPopup");
    AddPopupPrefab<EventLeaderboardPopup>(runtime, host, "EventLeaderboardPopup");
    AddPopupPrefab<OfferPopup>(runtime, host, "OfferPopup");
    AddPopupPrefab<GenericGiftPopup>(runtime, host, "GenericGiftPopup");
    AddPopupPrefab<WelcomeGiftPopup>(runtime, host, "WelcomeGiftPopup");
    AddPopupPrefab<ServerErrorGiftPopup>(runtime, host, "ServerErrorGiftPopup");
    AddPopupPrefab<UpdateAvailablePopup>(runtime, host, "UpdateAvailablePopup");
    AddPopupPrefab<UpdateInstalledGiftPopup>(runtime, host, "UpdateInstalledGiftPopup");
    if (const engine::Template* popup = runtime.GetTemplates().Find("PlayLevelPopup"))
    {
        host.AddPopupPrefab<PlayLevelPopup>(*popup);
    }
    if (const engine::Template* popup = runtime.GetTemplates().Find("LevelGoalsPopup"))
    {
        host.AddPopupPrefab<LevelGoalsPopup>(*popup);
    }
    if (const engine::Template* popup = runtime.GetTemplates().Find("SovraPeakPlayPopup"))
    {
        host.AddPopupPrefab<SovraPeakPlayPopup>(*popup);
    }
    if (const engine::Template* popup = runtime.GetTemplates().Find("SettingsPopup"))
    {
        host.AddPopupPrefab<SettingsPopup>(*popup);
    }
    // The resource bar is added as a banner, not as a popup, so it has its own registration call
    // and is not found among the popup prefabs added above.
    if (const engine::Template* bar = runtime.GetTemplates().Find("ResourceBar"))
    {
        host.AddBannerPrefab<ResourceBar>(*bar);
    }
    AddProfilePrefabs(runtime, host);
    return object;
}

// The test scene's tab bar: three tabs lined up by a flow panel at the bottom of the screen, each
// showing its own page above the bar.
void BuildTabBar(engine::Runtime& runtime)
{
    RectTransform& root = Stretched(runtime, "TabBarCanvas", nullptr);
    root.GetGameObject().AddComponent<engine::Canvas>();
    root.GetGameObject().AddComponent<engine::CanvasScaler>();

    // With both anchors at the bottom centre, the offset of 60 is measured up from the screen's
    // lower edge. Given a centred pivot, the bar covers heights 15 to 105, and the pages placed at
    // 150 with the same height of 90 cover 105 to 195, so they rest on the bar without overlapping
    // it.
    RectTransform& bar = Placed(runtime, "TabBar", &root, {0.0f, 60.0f}, {600.0f, 90.0f});
    bar.SetAnchorMin({0.5f, 0.0f});
    bar.SetAnchorMax({0.5f, 0.0f});
    auto& tabs = bar.GetGameObject().AddComponent<TamselMeta::TabSystem>();
    auto& row = bar.GetGameObject().AddComponent<Vantu::UI::LayoutFlowPanel>();
    row.m_alignment = Vantu::UI::LayoutFlowPanel::AlignmentType::HorizontalCenter;

    const engine::Color pageColors[] = {
        {0.85f, 0.35f, 0.30f, 1.0f}, {0.95f, 0.75f, 0.25f, 1.0f}, {0.30f, 0.75f, 0.80f, 1.0f}};
    for (const engine::Color& color : pageColors)
    {
        // A tab starts without a parent and is handed to the flow panel by row.Add. Its anchors
        // and pivot sit at the left middle, so a horizontal position means the distance from the
        // panel's left edge to the tab's left edge.
        RectTransform& tab = Placed(runtime, "Tab", nullptr, {0.0f, 0.0f}, {170.0f, 70.0f});
        tab.SetAnchorMin({0.0f, 0.5f});
        tab.SetAnchorMax({0.0f, 0.5f});
        tab.SetPivot({0.0f, 0.5f});
        tab.GetGameObject().AddComponent<engine::Image>();
        RectTransform& swatch = Placed(runtime, "Swatch", &tab, {0.0f, 0.0f}, {150.0f, 12.0f});
        auto& swatchImage = swatch.GetGameObject().AddComponent<engine::Image>();
        swatchImage.SetColor(color);
        // The swatch lies over the tab, so it is taken out of hit testing and the tab's own image
        // receives the pointer.
        swatchImage.SetRaycastTarget(false);
        row.Add(tab);

        RectTransform& page = Placed(runtime, "Page", &root, {0.0f, 150.0f}, {600.0f, 90.0f});
        page.SetAnchorMin({0.5f, 0.0f});
        page.SetAnchorMax({0.5f, 0.0f});
        page.GetGameObject().AddComponent<engine::Image>().SetColor(color);
        // This entry ties a tab to the page it shows. Both use the same colour, which makes it
        // visible on screen whether the right page came up.
        tabs.tabs.push_back({tab.GetGameObject().AddComponent<TamselMeta::Tab>(), page.GetGameObject()});
    }
    // Laid out once, after the last tab is in. Three tabs of 170 take 510 of the bar's 600, so
    // without spacing the centred row leaves 45 on either side.
    row.LayoutChildren();
}

// Creates the localizer, downloader and atlas loader and links them to the manager by address, so
// these objects have to stay in the registry for as long as the manager is used.
void RegisterAssets(engine::Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    auto& localizer = assets.Create<Vantu::UI::Localizer>("Localizer");
    localizer.m_localizations = {{{"en", "EN"}, "Localization/en-EN", ""}};
    localizer.m_gameLocales = {Vantu::UI::Localizer::ENGLISH_LOCALE_ID};
    auto& manager = assets.Create<Vantu::AssetBundleManager>("AssetBundleManager");
    manager.Downloader = &assets.Create<Vantu::AssetBundleDownloader>("AssetBundleDownloader");
    // The lookup is done once, here. The asset source must therefore be in the registry before
    // RegisterUIContent runs, or the downloader is not connected to it.
    manager.Downloader->remoteAssets = assets.Find<VosselAssetSource>("VosselAssetSource");
    manager.SpriteAtlasLoader = &assets.Create<Vantu::SpriteAtlasBundleLoader>("SpriteAtlasBundleLoader");
    manager.Localizer = &localizer;
}

/// Opens the test popups once the scene runs: a callback popup, and another one over it.
class UITestScene : public Vantu::MonoBehaviour
{
protected:
    // The manager is started before the popups are shown because their titles and messages are
    // localisation keys. An existing Localizer instance is taken as the sign that someone else has
    // started it, which avoids a second Init.
    void OnStart() override
    {
        // Run on its own the scene has no boot loader to start the asset-bundle manager.
        if (auto* manager = GetRuntime().GetAssets().Find<Vantu::AssetBundleManager>("AssetBundleManager");
            manager != nullptr && !Vantu::UI::Localizer::HasInstance())
        {
            // The completion callback is empty: the popups below are shown straight away and do
            // not wait for initialisation to report back.
            manager->Init([](std::type_index) {});
        }
        using Vantu::UI::PopupHost;
        PopupHost::Show<ButtonCallbackPopup>(Hashtable{{"title", std::string("UITest/BaseTitle")},
                                                       {"message", std::string("UITest/BaseMessage")},
                                                       {"panelColor", engine::Color{0.55f, 0.25f, 0.60f, 1.0f}}});
        PopupHost::Show<ButtonCallbackPopup>(
            Hashtable{{"title", std::string("UITest/TopTitle")}, {"message", std::string("UITest/TopMessage")}});
    }
};

} // namespace

// The popup templates come before the host template because the host's closure needs the list they
// return. The scene is only described here; its objects appear when the scene is loaded.
void RegisterUIContent(engine::Runtime& runtime)
{
    RegisterAssets(runtime);
    std::vector<PopupTemplate> popups = RegisterPopupTemplates(runtime);
    RegisterShopContent(runtime);
    // The list is moved into the closure, so popups must not be read after this statement. The
    // closure keeps its copy and passes it by const reference, which lets the template be
    // instantiated repeatedly.
    runtime.GetTemplates().Register(
        {"PopupHost",
         [popups = std::move(popups)](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
             return BuildPopupHost(rt, parent, popups);
         }});
    // The callback holds a reference to the runtime, so the runtime has to outlive this
    // registration.
    runtime.GetSceneManager().RegisterScene(UI_TEST_SCENE_INDEX, UI_TEST_SCENE, [&runtime](engine::Scene&) {
        runtime.CreateGameObject("UITestScene").AddComponent<UITestScene>();
        BuildTabBar(runtime);
    });
}
