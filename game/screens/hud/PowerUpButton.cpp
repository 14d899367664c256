/*
 * Turns taps on a HUD button into the use or purchase of a power-up. OnPointerClick is the switch:
 * with stock it enters TappingMode, and the next click is either a board tap (ForwardedEvent set),
 * handed to the manager, or a cancel. ActivatePowerUp, reached through IPowerUpButton, takes one
 * from the inventory if the power-up acted. Without stock, OpenMorePowerUpsPopup, Buy and
 * OfferShop lead through popups whose callbacks come back to the button. SetTappingMode changes
 * the manager, shine and highlight but not m_currentState, which its callers set themselves.
 */
#include "screens/hud/PowerUpButton.h"

#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/hud/PowerUp.h"
#include "level/hud/TutorialActivated.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/InventoryItemTypes.h"
#include "screens/level/OutOfCoinsPopup.h"
#include "screens/level/OutOfPowerupsPopup.h"
#include "screens/shop/ShopPopup.h"
#include "screens/widgets/ResourceBar.h"

namespace VurOzaCore
{
namespace
{
void SetLowPassAndPost(float lowPass, const char* sound)
{
    if (AudioWrappers::Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        audio->SetFabricParameter(PowerUpButton::LOW_PASS_EVENT, PowerUpButton::LOW_PASS_PARAMETER, lowPass);
        audio->PostEvent(sound);
    }
}
} // namespace

void PowerUpButton::OnEnable()
{
    if (engine::GameObject* indicator = m_areaIndicator.Get())
    {
        indicator->SetActive(false);
        m_areaIndicatorImage = indicator->GetComponent<engine::Image>();
    }
    ToggleShine(false);
    UpdatePowerUpAmount();
    RegisterUpdate();
}

void PowerUpButton::OnApplicationFocus(bool focused)
{
    // Only the state: the tap area, shine and lifted targets stay, so the next tap selects again.
    if (!focused)
    {
        m_currentState = State::Idle;
    }
}

TamselMeta::PowerUpItemID PowerUpButton::ItemID() const
{
    // The power-up's type number is taken over as the item ID, so both enums must number the
    // power-ups alike; without a power-up the ID is 0.
    return static_cast<TamselMeta::PowerUpItemID>(powerUp ? static_cast<int>(powerUp->GetPowerUpType()) : 0);
}

VurOzaLevel* PowerUpButton::Level() const
{
    PowerUpManager* owner = manager.Get();
    // A manager takes precedence even when its level is no VurOzaLevel: the result is then null,
    // not the wired level.
    return owner ? dynamic_cast<VurOzaLevel*>(owner->GetLevel()) : level.Get();
}

void PowerUpButton::SetDragging(bool dragging)
{
    m_dragging = dragging;
    if (engine::GameObject* indicator = m_areaIndicator.Get())
    {
        indicator->SetActive(dragging);
    }
}

void PowerUpButton::OnPointerClick(engine::PointerEventData& data)
{
    PowerUpManager* owner = manager.Get();
    if (!owner || !owner->CanUsePowerUp())
    {
        return;
    }
    if (m_currentState == State::TappingMode)
    {
        if (ForwardedEvent)
        {
            // The manager gets the tap while the state is still TappingMode; the button's own part
            // of the selection is undone afterwards.
            owner->TapAreaTapped(data.position);
            m_currentState = State::Idle;
            ToggleShine(false);
            HighlightObjects(false);
        }
        else
        {
            SetTappingMode(false);
            m_currentState = State::Idle;
        }
        ShowTutorial(false);
    }
    else if (HasPowerUps(ItemID()))
    {
        SetTappingMode(true);
        m_currentState = State::TappingMode;
        ShowTutorial(true);
    }
    else
    {
        OpenMorePowerUpsPopup();
        m_currentState = State::Idle;
    }
    // Cleared after a handled click, or the next direct tap on the selected button would pass for
    // a board tap.
    ForwardedEvent = false;
    SetDragging(false);
}

void PowerUpButton::OnPointerUp(engine::PointerEventData& /*eventData*/)
{
    SetDragging(false);
    ForwardedEvent = false;
}

engine::Vector3 PowerUpButton::BoardPoint(engine::Vector2 screenPosition) const
{
    // Cameras are tried in order: the wired one, then the level's. With neither, the screen
    // coordinates serve as board coordinates.
    engine::Camera* camera = worldCamera.Get();
    if (!camera)
    {
        VurOzaLevel* running = Level();
        LevelCamera* levelCamera = running ? running->GetLevelCamera() : nullptr;
        camera = levelCamera ? levelCamera->cam.Get() : nullptr;
    }
    engine::Vector3 point = camera ? camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f})
                                   : engine::Vector3{screenPosition.x, screenPosition.y, 0.0f};
    point.z = 0.0f;
    return point;
}

void PowerUpButton::ActivatePowerUp(engine::Vector2 screenPosition)
{
    PowerUpManager* owner = manager.Get();
    // Stock is spent only after Activate reports success; a false result leaves the inventory as
    // it is.
    if (!owner || !powerUp || !powerUp->Activate(BoardPoint(screenPosition), *owner))
    {
        return;
    }
    if (inventory)
    {
        inventory->ApplyInventoryOperation(TamselMeta::ItemType::PowerUp, -1, TamselMeta::ItemName(ItemID()));
    }
    UpdatePowerUpAmount();
}

void PowerUpButton::Cancel()
{
    // Can be called in any state; when idle, the back sound plays all the same.
    SetTappingMode(false);
    m_currentState = State::Idle;
    ShowTutorial(false);
    ForwardedEvent = false;
    SetDragging(false);
}

void PowerUpButton::SetTappingMode(bool enabled)
{
    if (PowerUpManager* owner = manager.Get())
    {
        owner->SetTappingMode(enabled ? this : nullptr);
    }
    ToggleShine(enabled);
    HighlightObjects(enabled);
}

void PowerUpButton::HighlightObjects(bool enabled)
{
    VurOzaLevel* running = Level();
    if (enabled)
    {
        if (running && powerUp)
        {
            // Targets are looked up in the wired level if there is one, but highlighted by the
            // level that Level() returns.
            running->HighlightObjects(powerUp->GetAvailableTargets(level ? *level : *running));
        }
        SetLowPassAndPost(1.0f, "ui/ui_select");
        return;
    }
    SetLowPassAndPost(0.0f, "ui/ui_back");
    if (running)
    {
        running->StopHighlightObjects();
    }
}

void PowerUpButton::ShowTutorial(bool enabled)
{
    if (Vantu::GameEvent* channel = tutorialEvent.Get())
    {
        TutorialActivated payload = TutorialActivated::Create(enabled ? tutorialID : std::string());
        channel->Raise(this, payload);
    }
}

void PowerUpButton::ToggleShine(bool enabled)
{
    if (engine::Transform* decoration = shine.Get())
    {
        decoration->GetGameObject().SetActive(enabled);
    }
}

void PowerUpButton::UpdatePowerUpAmount()
{
    // No inventory counts as a stock of 0, which shows the purchase icon.
    const int count = inventory ? inventory->GetPowerUpCount(ItemID()) : 0;
    if (engine::GameObject* icon = purchaseIcon.Get())
    {
        icon->SetActive(count <= 0);
    }
    if (engine::Text* label = amount.Get())
    {
        label->SetText(std::to_string(count));
    }
}

bool PowerUpButton::HasPowerUps(TamselMeta::PowerUpItemID powerUpType)
{
    return inventory && inventory->GetPowerUpCount(powerUpType) > 0;
}

void PowerUpButton::OpenMorePowerUpsPopup()
{
    OutOfPowerupsPopup* popup = Vantu::UI::PopupHost::Show<OutOfPowerupsPopup>();
    const TamselMeta::GameParameters::IngameProduct* product =
        gameConfiguration ? gameConfiguration->GetIngameProduct(productID) : nullptr;
    if (!product)
    {
        Vantu::Debug::LogError("[OpenMorePowerUpsPopup] Ingame product not found " + productID);
        return;
    }
    if (!popup)
    {
        return;
    }
    if (inventory != nullptr)
    {
        popup->coinBalance.inventory = inventory;
    }
    popup->Setup(*product);
    engine::Ref<PowerUpButton> self(this);
    // The popup may outlive the button, so the callback holds a Ref and checks it, and keeps a
    // copy of the product rather than a pointer into the configuration.
    popup->callback = [self, pack = *product] {
        if (PowerUpButton* button = self.Get())
        {
            button->Buy(pack);
        }
    };
}

void PowerUpButton::Buy(const TamselMeta::GameParameters::IngameProduct& product)
{
    if (!inventory)
    {
        return;
    }
    // Exact change is enough: 100 coins buy a pack that costs 100, while 99 lead to the shop.
    if (inventory->GetCoins() < product.costAmount)
    {
        OfferShop();
        return;
    }
    // The purchase goes by productID; the product passed in supplies the price check and the
    // analytics.
    inventory->ApplyInventoryPurchaseOperation(productID);
    const std::string name = TamselMeta::Inventory::GetItemAnalyticName(TamselMeta::ItemType::PowerUp, product.itemID);
    inventory->SendCurrencyUseAnalytics(product.costAmount, product.amount, product.costItemID, "purchase_powerup",
                                        SHOP_LANDING, name);
    inventory->SendItemGainAnalytics("powerup", name, product.amount, "purchase", "ingame");
    UpdatePowerUpAmount();
}

void PowerUpButton::OfferShop()
{
    OutOfCoinsPopup* popup = Vantu::UI::PopupHost::Show<OutOfCoinsPopup>();
    if (!popup)
    {
        return;
    }
    engine::Ref<PowerUpButton> self(this);
    popup->callback1 = [self] {
        Vantu::UI::PopupHost::OpenBanner<ResourceBar>();
        ShopPopup* shop = Vantu::UI::PopupHost::Show<ShopPopup>();
        if (!shop)
        {
            return;
        }
        shop->SetLandingScreen(SHOP_LANDING);
        // Leads back to the pack offer, so that coins bought in the shop can be spent there. The
        // banner closes even if the button is gone.
        shop->callback = [self] {
            if (PowerUpButton* button = self.Get())
            {
                button->OpenMorePowerUpsPopup();
            }
            Vantu::UI::PopupHost::CloseBanner<ResourceBar>();
        };
    };
}

void PowerUpButton::OnUpdate()
{
    if (m_currentState != State::TappingMode)
    {
        return;
    }
    const float deltaTime = GetRuntime().GetTime().DeltaTime();
    if (engine::Transform* decoration = shine.Get())
    {
        // Speed times frame time keeps the pace independent of the frame rate: 30 at 0.02 s gives
        // a turn of 0.6 in that frame.
        decoration->SetLocalRotation(decoration->GetLocalRotation() *
                                     engine::Quaternion::Euler({0.0f, 0.0f, m_rotationSpeed * deltaTime}));
    }
    if (m_dragging)
    {
        UpdateDrag(deltaTime);
    }
}

void PowerUpButton::UpdateDrag(float deltaTime)
{
    m_updateTimer += deltaTime;
    // m_highlightFrequency is a period in seconds, not a rate, and must be above 0 as it divides
    // below. Highlight runs once per period instead of in each frame, and the reset keeps the
    // phase within 0 to 1.
    if (m_updateTimer > m_highlightFrequency)
    {
        if (PowerUpManager* owner = manager.Get(); owner && powerUp)
        {
            powerUp->Highlight(BoardPoint(DragPosition), *owner);
        }
        m_updateTimer = 0.0f;
    }
    engine::GameObject* indicator = m_areaIndicator.Get();
    if (!indicator)
    {
        return;
    }
    engine::Camera* camera = uiCamera.Get();
    const engine::Vector3 screen{DragPosition.x, DragPosition.y, 0.0f};
    const engine::Vector3 point = camera ? camera->ScreenToWorldPoint(screen) : screen;
    indicator->GetTransform().SetPosition(point + m_dragIconOffset);
    // One pulse per period: the indicator grows from nothing to full size while its alpha rises
    // and falls again. With a period of 1 and the timer at 0.5, the scale is sin(pi / 4), about
    // 0.71, and alpha is 1; close to 1, the scale nears 1 and alpha nears 0.
    const float phase = m_updateTimer / m_highlightFrequency;
    const float grow = std::sin(phase * std::numbers::pi_v<float> / 2.0f);
    indicator->GetTransform().SetLocalScale({grow, grow, 1.0f});
    if (engine::Image* image = m_areaIndicatorImage.Get())
    {
        engine::Color color = image->GetColor();
        color.a = std::sin(phase * std::numbers::pi_v<float>);
        image->SetColor(color);
    }
}

} // namespace VurOzaCore
