/*
 * Finds the template registered for exactly the requested type, instantiates it under a root,
 * checks that it made the right component and initialises it. A popup joins m_visiblePopups only
 * after Init and leaves it through PopupClosed, and the order of that list decides who gets the
 * back key, which popup a lookup finds and the order of CloseAll. The shade is switched on when a
 * shaded popup opens and off once no visible popup wants it. Banners are kept for reuse: m_banners
 * remembers those made, while m_visibleBanners holds those on show. The lists hold Refs, so most
 * readers go through Live to skip destroyed objects.
 */
#include "framework/ui/popups/PopupHost.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/Popup.h"
#include "framework/utilities/TransformExtensions.h"

namespace Vantu::UI
{

namespace
{
constexpr const char* NO_PREFAB = "No popup prefab defined for: ";

// The result is a separate list in the same order, so a caller can loop over it while closing or
// opening changes the member list. Its raw pointers last only as long as the objects do.
template <typename T>
std::vector<T*> Live(const std::vector<engine::Ref<T>>& refs)
{
    std::vector<T*> live;
    for (const engine::Ref<T>& ref : refs)
    {
        if (T* object = ref.Get())
        {
            live.push_back(object);
        }
    }
    return live;
}

// typeid on a reference gives the dynamic type, so an object of a class derived from the requested
// one does not match.
bool IsExactly(const engine::Object& object, std::type_index type)
{
    return std::type_index(typeid(object)) == type;
}

// GetComponents may also answer components of derived types, so each is compared. The callers in
// the header rely on this match when they static_cast the result to T.
template <typename T>
T* ExactComponent(engine::GameObject& object, std::type_index type)
{
    for (T* component : object.GetComponents<T>())
    {
        if (IsExactly(*component, type))
        {
            return component;
        }
    }
    return nullptr;
}
} // namespace

void PopupHost::OnAwake()
{
    GetTransform().SetAsLastSibling();
    // The shade starts hidden here because UpdateShade, which would hide it, runs only after a
    // popup has closed.
    if (engine::RectTransform* shade = m_shade.Get())
    {
        shade->GetGameObject().SetActive(false);
    }
    RegisterUpdate();
}

void PopupHost::OnStart()
{
    if (engine::Camera* camera = UICameraToCanvasSetter::FindUICamera(GetRuntime()))
    {
        SetCamera(camera);
    }
}

void PopupHost::OnUpdate()
{
    // The top popup takes the back key, so that no other handler acts on the same press.
    engine::InputServer& input = GetRuntime().GetServer<engine::InputServer>();
    // Checked first so that the list of visible popups is not built on every frame without a
    // press.
    if (!input.GetKeyUp(engine::KeyCode::Escape))
    {
        return;
    }
    std::vector<Popup*> visible = VisiblePopups();
    // The order of the two conditions matters: with no popup visible the key is not taken and
    // stays available to other handlers.
    if (!visible.empty() && input.TakeKeyUp(engine::KeyCode::Escape))
    {
        visible.back()->BackButtonPress();
    }
}

void PopupHost::SetCamera(engine::Camera* camera)
{
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
    {
        canvas->SetWorldCamera(camera);
    }
}

// The first usable entry wins, so a later registration for the same type does not replace an
// earlier one. Entries with a null template are passed over: for {A, null} followed by {A, p}, a
// search for A gives p.
const engine::Template* PopupHost::FindPrefab(const std::vector<Prefab>& prefabs, std::type_index type)
{
    for (const Prefab& entry : prefabs)
    {
        if (entry.type == type && entry.prefab != nullptr)
        {
            return entry.prefab;
        }
    }
    return nullptr;
}

Popup* PopupHost::ShowPopupOf(std::type_index type, const std::string& typeName, Hashtable content)
{
    const engine::Template* prefab = FindPrefab(m_popupPrefabs, type);
    if (prefab == nullptr)
    {
        Debug::LogError(NO_PREFAB + typeName);
        return nullptr;
    }
    engine::GameObject& object = GetRuntime().Instantiate(*prefab, m_popupRoot.Get());
    object.SetActive(true);
    Popup* popup = ExactComponent<Popup>(object, type);
    auto* rect = dynamic_cast<engine::RectTransform*>(&object.GetTransform());
    if (popup == nullptr || rect == nullptr)
    {
        // A template that does not make what it is registered for is a content fault, not a crash.
        Debug::LogError("Popup prefab does not make a UI popup of type " + typeName);
        // The instance already sits under the popup root, so it is removed rather than left there
        // without an owner.
        GetRuntime().Destroy(&object);
        return nullptr;
    }
    TransformExtensions::SetUIParent(*rect, m_popupRoot.Get(), true, false);
    // The depth is reset after parenting because a local position is relative to the parent; x and
    // y stay as SetUIParent left them.
    engine::Vector3 local = rect->GetLocalPosition();
    local.z = 0.0f;
    rect->SetLocalPosition(local);
    popup->Init(*this, std::move(content));
    // A popup that closed itself inside Init never opened: no place in the list, no shade, no
    // opened event.
    if (popup->GetState() == Popup::State::Disappearing)
    {
        return popup;
    }
    // Until this point the popup is neither counted nor found by type. If the Init of A shows B, B
    // is added first and the list becomes B, A, which puts A on top.
    m_visiblePopups.emplace_back(popup);
    if (popup->ShowShade())
    {
        if (engine::RectTransform* shade = m_shade.Get())
        {
            shade->GetGameObject().SetActive(true);
        }
    }
    // Raised last, so that listeners already find the popup in the list and the shade in place.
    OnPopupOpened.Invoke(*popup);
    return popup;
}

void PopupHost::PopupClosed(Popup& popup)
{
    // The popup destroys its object before calling here, so its own Ref may already read as empty;
    // matching empty entries as well removes it in either case, along with other dead ones.
    std::erase_if(m_visiblePopups,
                  [&popup](const engine::Ref<Popup>& entry) { return entry.Get() == &popup || !entry; });
    // Listeners run before the shade is updated. If one of them shows another shaded popup,
    // UpdateShade sees it and the shade stays on without a gap.
    OnPopupClosed.Invoke(popup);
    UpdateShade();
}

// Only ever switches the shade off; switching it on belongs to ShowPopupOf. One shaded popup
// anywhere in the list is enough to keep it.
void PopupHost::UpdateShade()
{
    engine::RectTransform* shade = m_shade.Get();
    if (shade == nullptr)
    {
        return;
    }
    for (Popup* popup : VisiblePopups())
    {
        if (popup->ShowShade())
        {
            return;
        }
    }
    shade->GetGameObject().SetActive(false);
}

std::vector<Popup*> PopupHost::VisiblePopups() const
{
    return Live(m_visiblePopups);
}

Popup* PopupHost::FindVisible(std::type_index type) const
{
    for (Popup* popup : VisiblePopups())
    {
        if (IsExactly(*popup, type))
        {
            return popup;
        }
    }
    return nullptr;
}

// True means that a popup was found, not that it is gone: with an animated close it stays in the
// list until it calls PopupClosed.
bool PopupHost::CloseVisible(std::type_index type, bool immediate)
{
    Popup* popup = FindVisible(type);
    if (popup == nullptr)
    {
        return false;
    }
    if (immediate)
    {
        popup->CloseImmediate();
    }
    else
    {
        popup->Close();
    }
    return true;
}

namespace
{
// The visible popups of the live host; none once the host is gone.
std::vector<Popup*> LiveVisiblePopups()
{
    const PopupHost* host = PopupHost::Instance();
    return host != nullptr ? host->VisiblePopups() : std::vector<Popup*>{};
}
} // namespace

void PopupHost::CloseAll(bool closeImmediately, bool clearOnClose)
{
    // The loop runs over a list taken at the start, so popups opened by close actions along the
    // way are not closed by this call.
    for (Popup* popup : LiveVisiblePopups())
    {
        engine::Ref<Popup> alive = popup;
        try
        {
            if (!alive)
            {
                continue;
            }
            if (clearOnClose)
            {
                // Cleared before closing, because an immediate close runs these actions within the
                // call below.
                popup->onClose.clear();
            }
            if (closeImmediately)
            {
                popup->CloseImmediate();
            }
            else
            {
                popup->Close();
            }
        }
        catch (const std::exception& failure)
        {
            // A failure is logged per popup, so that one throwing close action does not keep the
            // remaining popups open.
            Debug::LogError(std::string("Failed to close popup: ") + failure.what());
        }
    }
}

int PopupHost::VisiblePopupCount()
{
    return static_cast<int>(LiveVisiblePopups().size());
}

bool PopupHost::Blocking()
{
    // A popup still playing its disappear animation counts too, since it leaves the list only when
    // it is gone.
    for (Popup* popup : LiveVisiblePopups())
    {
        if (popup->Blocking())
        {
            return true;
        }
    }
    return false;
}

void PopupHost::PrintVisiblePopups()
{
    Debug::Log("PrintVisiblePopups()");
    for (Popup* popup : LiveVisiblePopups())
    {
        Debug::Log("PrintVisiblePopups() popup.name == " + popup->GetGameObject().GetName());
    }
}

Banner* PopupHost::FindBanner(std::type_index type) const
{
    for (Banner* banner : Live(m_visibleBanners))
    {
        if (IsExactly(*banner, type))
        {
            return banner;
        }
    }
    return nullptr;
}

Banner* PopupHost::ShowBannerOf(std::type_index type, const std::string& typeName)
{
    // A banner made earlier is switched on again instead of being instantiated, and Init is not
    // repeated for it.
    for (Banner* banner : Live(m_banners))
    {
        if (IsExactly(*banner, type))
        {
            banner->GetGameObject().SetActive(true);
            m_visibleBanners.emplace_back(banner);
            return banner;
        }
    }
    const engine::Template* prefab = FindPrefab(m_bannerPrefabs, type);
    if (prefab == nullptr)
    {
        Debug::LogError(NO_PREFAB + typeName);
        return nullptr;
    }
    engine::GameObject& object = GetRuntime().Instantiate(*prefab, m_bannerRoot.Get());
    Banner* banner = ExactComponent<Banner>(object, type);
    auto* rect = dynamic_cast<engine::RectTransform*>(&object.GetTransform());
    if (banner == nullptr || rect == nullptr)
    {
        Debug::LogError("Banner prefab does not make a UI banner of type " + typeName);
        GetRuntime().Destroy(&object);
        return nullptr;
    }
    TransformExtensions::SetUIParent(*rect, m_bannerRoot.Get(), false, true);
    engine::Vector3 local = rect->GetLocalPosition();
    local.z = 0.0f;
    rect->SetLocalPosition(local);
    banner->Init(*this);
    m_visibleBanners.emplace_back(banner);
    // This second list outlives the closing of the banner and is what the reuse loop above
    // searches next time.
    m_banners.emplace_back(banner);
    return banner;
}

void PopupHost::CloseBannerOf(std::type_index type)
{
    for (auto it = m_visibleBanners.begin(); it != m_visibleBanners.end(); ++it)
    {
        if (Banner* banner = it->Get(); banner != nullptr && IsExactly(*banner, type))
        {
            banner->Close();
            // Erasing invalidates the iterator, so the loop must end here. The banner's entry in
            // m_banners stays for reuse.
            m_visibleBanners.erase(it);
            return;
        }
    }
}

} // namespace Vantu::UI
