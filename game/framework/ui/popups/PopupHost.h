#pragma once

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "framework/kernel/SingletonMonoBehaviour.h"
#include "framework/kernel/TypeName.h"
#include "framework/ui/layout/UICameraToCanvasSetter.h"
#include "framework/ui/popups/Banner.h"
#include "framework/ui/views/Hashtable.h"

namespace engine
{
class Camera;
}

namespace Vantu::UI
{

class Popup;

/// The single host of popups and banners: it makes them from their templates under its two roots,
/// keeps the visible popups in show order (the last one on top), shows the shade behind shaded
/// popups and gives the back key to the top popup only. Lookups by type match the exact type.
class PopupHost : public SingletonMonoBehaviour<PopupHost, SingletonScopeGame>
{
public:
    /// A template for the popups or banners of exactly one type.
    struct Prefab
    {
        std::type_index type;
        const engine::Template* prefab;
    };

    /// The tag of the object whose camera the host's canvas draws with.
    static constexpr int UI_CAMERA_TAG = UICameraToCanvasSetter::UI_CAMERA_TAG;

    // Configuration of the host's object.
    engine::Ref<engine::RectTransform> m_popupRoot;
    engine::Ref<engine::RectTransform> m_bannerRoot;
    engine::Ref<engine::RectTransform> m_shade;
    std::vector<Prefab> m_popupPrefabs;
    std::vector<Prefab> m_bannerPrefabs;
    std::string m_defaultAppearAnimName;
    std::string m_defaultDisppearAnimName;

    engine::UIEvent<Popup&> OnPopupOpened;
    engine::UIEvent<Popup&> OnPopupClosed;

    template <typename T>
    void AddPopupPrefab(const engine::Template& prefab)
    {
        m_popupPrefabs.push_back({typeid(T), &prefab});
    }
    template <typename T>
    void AddBannerPrefab(const engine::Template& prefab)
    {
        m_bannerPrefabs.push_back({typeid(T), &prefab});
    }

    /// A new popup of type T on top (null content counts as empty); null (logged) without a template.
    /// A popup that closes itself in Init is answered but never opens (no shade, no opened event).
    template <typename T>
    static T* Show(std::optional<Hashtable> content = std::nullopt)
    {
        PopupHost* host = Instance();
        return host != nullptr ? host->template ShowPopup<T>(content ? std::move(*content) : Hashtable{}) : nullptr;
    }
    template <typename T>
    static T* Show(const std::string& message)
    {
        return Show<T>(Hashtable{{"message", message}});
    }
    template <typename T>
    static T* Show(const std::string& title, const std::string& message)
    {
        return Show<T>(Hashtable{{"title", title}, {"message", message}});
    }
    /// The queries below answer "nothing" (false, null, 0) once the host is gone.
    template <typename T>
    static bool IsOpen()
    {
        const PopupHost* host = Instance();
        return host != nullptr && host->FindVisible(typeid(T)) != nullptr;
    }
    /// The first visible popup of exactly type T in show order; else shown when asked, else null.
    template <typename T>
    static T* GetOpenedPopup(bool showIfNotOpen)
    {
        const PopupHost* host = Instance();
        if (host == nullptr)
        {
            return nullptr;
        }
        if (Popup* found = host->FindVisible(typeid(T)))
        {
            return static_cast<T*>(found);
        }
        return showIfNotOpen ? Show<T>(Hashtable{}) : nullptr;
    }
    /// Closes the first visible popup of exactly type T; whether there was one.
    template <typename T>
    static bool CloseIfVisible(bool immediate)
    {
        PopupHost* host = Instance();
        return host != nullptr && host->CloseVisible(typeid(T), immediate);
    }
    /// Closes every visible popup, bottom first; clearOnClose drops their close actions first.
    static void CloseAll(bool closeImmediately, bool clearOnClose);
    template <typename T>
    static T* OpenBanner()
    {
        PopupHost* host = Instance();
        return host != nullptr ? static_cast<T*>(host->ShowBannerOf(typeid(T), TypeName::FullName<T>())) : nullptr;
    }
    template <typename T>
    static bool IsBannerOpen()
    {
        return HasInstance() && Instance()->FindBanner(typeid(T)) != nullptr;
    }
    template <typename T>
    static Banner* GetOpenedBanner()
    {
        return HasInstance() ? Instance()->FindBanner(typeid(T)) : nullptr;
    }
    template <typename T>
    static void CloseBanner()
    {
        if (IsBannerOpen<T>())
        {
            Instance()->CloseBannerOf(typeid(T));
        }
    }
    static bool Empty() { return VisiblePopupCount() == 0; }
    static int VisiblePopupCount();
    /// Whether a visible popup blocks.
    static bool Blocking();
    static void PrintVisiblePopups();

    template <typename T>
    T* ShowPopup(Hashtable content)
    {
        return static_cast<T*>(ShowPopupOf(typeid(T), TypeName::FullName<T>(), std::move(content)));
    }
    /// Called by a popup once it is gone.
    void PopupClosed(Popup& popup);
    void SetCamera(engine::Camera* camera);
    engine::RectTransform* PopupRoot() const { return m_popupRoot.Get(); }
    const std::string& DefaultAppearAnimName() const { return m_defaultAppearAnimName; }
    const std::string& DefaultDisappearAnimName() const { return m_defaultDisppearAnimName; }
    /// The visible popups in show order.
    std::vector<Popup*> VisiblePopups() const;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    Popup* ShowPopupOf(std::type_index type, const std::string& typeName, Hashtable content);
    Banner* ShowBannerOf(std::type_index type, const std::string& typeName);
    Popup* FindVisible(std::type_index type) const;
    Banner* FindBanner(std::type_index type) const;
    bool CloseVisible(std::type_index type, bool immediate);
    void CloseBannerOf(std::type_index type);
    void UpdateShade();
    static const engine::Template* FindPrefab(const std::vector<Prefab>& prefabs, std::type_index type);

    std::vector<engine::Ref<Popup>> m_visiblePopups;
    std::vector<engine::Ref<Banner>> m_visibleBanners;
    std::vector<engine::Ref<Banner>> m_banners;
};

} // namespace Vantu::UI
