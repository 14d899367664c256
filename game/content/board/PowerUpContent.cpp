#include <algorithm>
#include <string>

#include "content/board/BoardContent.h"
#include "content/board/CharacterSkeletons.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/PopupHost.h"
#include "framework/ui/SpineGraphicAnimator.h"
#include "level/hud/HammerPopup.h"
#include "level/hud/PowerUp.h"
#include "level/hud/ShootingStarPopup.h"
#include "level/hud/ShufflePopup.h"
#include "level/runtime/VurOzaLevel.h"

using engine::GameObject;
using engine::Runtime;
using engine::Transform;
using VurOzaCore::PowerUp;
using VurOzaCore::PowerUpPopup;
using VurOzaCore::PowerUpType;

namespace
{

constexpr float POWER_UP_BLAST_RADIUS = 0.8f;
constexpr float POPUP_MAX_ALPHA = 0.45f;
/// The dimming mask lies just under the balls (whose sorting order is 1000): balls stay bright, the
/// ground and the sky dim.
constexpr int HIGHLIGHT_MASK_SORTING_ORDER = 999;
constexpr float HIGHLIGHT_MASK_SIZE = 200.0f;

engine::RectTransform& Stretched(Runtime& runtime, const char* name, Transform* parent)
{
    engine::RectTransform& rect = engine::RectTransform::Create(runtime, name, parent);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}

/// A full-screen popup: the dimming background, and the character under the animation root.
template <typename T>
engine::Template PowerUpPopupTemplate(const char* name, std::shared_ptr<const engine::SkeletonData> character)
{
    return {name, [name, character](Runtime& runtime, Transform* parent) -> GameObject& {
                engine::RectTransform& root = Stretched(runtime, name, parent);
                T& popup = root.GetGameObject().AddComponent<T>();
                popup.m_showShade = false;
                popup.m_maxAlpha = POPUP_MAX_ALPHA;
                auto& background = Stretched(runtime, "Background", &root).GetGameObject().AddComponent<engine::Image>();
                background.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
                background.SetRaycastTarget(true);
                popup.m_background = &background;
                engine::RectTransform& animationRoot = engine::RectTransform::Create(runtime, "AnimationRoot", &root);
                animationRoot.SetSizeDelta({300.0f, 300.0f});
                popup.m_animationRoot = &animationRoot;
                auto& skeleton = animationRoot.GetGameObject().AddComponent<engine::SkeletonGraphic>();
                skeleton.SetSkeletonData(character);
                skeleton.SetRaycastTarget(false);
                popup.m_animator = &root.GetGameObject().AddComponent<Vantu::SpineGraphicAnimator>();
                return root.GetGameObject();
            }};
}

Vantu::GameEvent& Channel(engine::AssetRegistry& assets, const std::string& name)
{
    if (auto* existing = assets.Find<Vantu::GameEvent>(name))
    {
        return *existing;
    }
    return assets.Create<Vantu::GameEvent>(name);
}

template <typename T>
void AddPopupOnce(Runtime& runtime, Vantu::UI::PopupHost& host, const char* name)
{
    const engine::Template* prefab = runtime.GetTemplates().Find(name);
    const bool known = std::any_of(host.m_popupPrefabs.begin(), host.m_popupPrefabs.end(),
                                   [](const Vantu::UI::PopupHost::Prefab& entry) { return entry.type == typeid(T); });
    if (prefab && !known)
    {
        host.AddPopupPrefab<T>(*prefab);
    }
}

} // namespace

namespace BoardContent
{

void RegisterPowerUpContent(Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    if (assets.Find<PowerUp>(std::string(POWER_UP_ASSETS[0])))
    {
        return;
    }
    Vantu::GameEvent& used = Channel(assets, "PowerUpUsedEvent");
    Vantu::GameEvent& removed = Channel(assets, "MatchablesRemovedEvent");
    for (std::size_t i = 0; i < POWER_UP_ASSETS.size(); ++i)
    {
        auto& powerUp = assets.Create<PowerUp>(std::string(POWER_UP_ASSETS[i]));
        powerUp.type = static_cast<PowerUpType>(i + 1);
        powerUp.size = POWER_UP_BLAST_RADIUS;
        powerUp.m_powerUpUsedGameEvent = &used;
        powerUp.m_matchablesRemovedGameEvent = &removed;
    }
    const std::shared_ptr<const engine::SkeletonData> character =
        CharacterSkeletons::Load(CharacterSkeletons::PowerUpPopupJson());
    engine::TemplateRegistry& templates = runtime.GetTemplates();
    templates.Register(PowerUpPopupTemplate<VurOzaCore::HammerPopup>("HammerPopup", character));
    templates.Register(PowerUpPopupTemplate<VurOzaCore::ShootingStarPopup>("ShootingStarPopup", character));
    templates.Register(PowerUpPopupTemplate<VurOzaCore::ShufflePopup>("ShufflePopup", character));
}

void InstallPowerUps(Runtime& runtime, VurOzaCore::VurOzaLevel& level)
{
    GameObject& layer = runtime.CreateGameObject("_Highlight", &level.GetTransform());
    level.m_highlightLayer = &layer.GetTransform();
    GameObject& mask = runtime.CreateGameObject("HighlightMask", &layer.GetTransform());
    auto& dim = mask.AddComponent<engine::SpriteRenderer>();
    dim.SetSprite(engine::Sprite::CreateShape("HighlightMask", engine::SpriteShape::Rectangle,
                                              {HIGHLIGHT_MASK_SIZE, HIGHLIGHT_MASK_SIZE}, 1.0f));
    dim.SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    dim.SetSortingOrder(HIGHLIGHT_MASK_SORTING_ORDER);
    mask.SetActive(false);
    level.m_highlightMask = &mask;
    Vantu::UI::PopupHost& host = *Vantu::UI::PopupHost::Instance();
    AddPopupOnce<VurOzaCore::HammerPopup>(runtime, host, "HammerPopup");
    AddPopupOnce<VurOzaCore::ShootingStarPopup>(runtime, host, "ShootingStarPopup");
    AddPopupOnce<VurOzaCore::ShufflePopup>(runtime, host, "ShufflePopup");
}

} // namespace BoardContent
