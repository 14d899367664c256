/*
 * Shows coins, lives and the lives countdown, and opens the shop and the out-of popups. The shown
 * counts are kept apart from the real ones: while rewards fly to the bar, arriving coins and lives
 * add to the shown count, and UpdateValues reads the real count again once none is in flight.
 * OnEnable registers the arrival targets and OnDisable removes them, with isInit keeping the two
 * paired. Tick runs the countdown between readings. The popups are chained by callbacks that look
 * the bar up again, since it may be gone by then.
 */
#include "screens/widgets/ResourceBar.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Runtime.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/level/OutOfCoinsPopup.h"
#include "screens/level/OutOfLivesPopup.h"
#include "screens/shop/ShopPopup.h"

namespace
{

using TamselMeta::ItemType;

constexpr const char* COIN_ID = "HardCoin";
constexpr const char* LIVES_ID = "Lives";
constexpr const char* UNLIMITED_LIVES_ID = "UnlimitedLives";
/// The countdown frame's right offset when no purchase icon sits beside it.
constexpr float TIME_CONTAINER_RIGHT_WITHOUT_ICON = -20.0f;

// Shown counts stay within the 32-bit range: a server may answer counts at its limit.
int SaturatingAdd(int shown, int added)
{
    // The sum is made in the wider type, as a 32-bit one would overflow before it could be
    // clamped: 2147483647 plus 5 stays 2147483647.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(shown) + added,
                                                  std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (object)
    {
        object->SetActive(active);
    }
}

} // namespace

void ResourceBar::OnAwake()
{
    Banner::OnAwake();
    if (timeContainer)
    {
        // UpdateTimer overwrites this offset, so the value to go back to is taken before it first
        // runs.
        m_timeContainerOriginalSize = timeContainer->GetOffsetMax();
    }
}

void ResourceBar::OnEnable()
{
    // A second enable without a disable would add the targets twice and lose the first handles.
    if (isInit)
    {
        return;
    }
    isInit = true;
    UpdateValues();
    RegisterUpdate();
    if (m_rewardObjectTargets != nullptr)
    {
        engine::Ref<ResourceBar> self = *this;
        // Makes an arrival handler for a given update method. The bar is looked up on arrival, so
        // a reward landing after it is gone does nothing.
        auto arrival = [self](void (ResourceBar::*update)(int)) {
            return [self, update](int count) {
                if (ResourceBar* bar = self.Get())
                {
                    (bar->*update)(count);
                }
            };
        };
        m_coinTarget = m_rewardObjectTargets->AddTarget(ItemType::Currency, COIN_ID, std::nullopt, nullptr,
                                                        arrival(&ResourceBar::UpdateCoins));
        m_livesTarget = m_rewardObjectTargets->AddTarget(ItemType::Currency, LIVES_ID, std::nullopt, nullptr,
                                                         arrival(&ResourceBar::UpdateLives));
        m_unlimitedLivesTarget = m_rewardObjectTargets->AddTarget(ItemType::Progress, UNLIMITED_LIVES_ID, std::nullopt,
                                                                  nullptr, arrival(&ResourceBar::UpdateUnlimitedLives));
    }
    for (const engine::Ref<engine::Button>& button : {CoinsButton, LivesButton})
    {
        if (button)
        {
            button->SetInteractable(true);
        }
    }
    // Consumed first, so that the display below already reflects unlimited lives this may have
    // started.
    ConsumeUnlimitedLivesProducts();
    ShowLivesDisplay(ReadUnlimitedLivesEnabled());
    CheckNotificationBlip();
}

void ResourceBar::OpenSettings()
{
    if (showSettings)
    {
        showSettings(m_supportTicketsUpdated);
    }
}

void ResourceBar::CheckNotificationBlip()
{
    if (ButtonWithBlip* button = m_settingsButton.Get())
    {
        button->SetBlipVisible(false);
    }
    // Cleared before asking, so an old answer is not handed to the settings while the new one is
    // pending.
    m_supportTicketsUpdated = false;
    if (!checkSupportReplies)
    {
        return;
    }
    const engine::Ref<ResourceBar> self = *this;
    checkSupportReplies([self](bool updated) {
        ResourceBar* bar = self.Get();
        // The answer may come after the bar is gone; a negative one needs nothing, as the blip is
        // already off.
        if (bar == nullptr || !updated)
        {
            return;
        }
        bar->m_supportTicketsUpdated = true;
        if (ButtonWithBlip* button = bar->m_settingsButton.Get())
        {
            button->SetBlipVisible(true);
        }
    });
}

void ResourceBar::OnDisable()
{
    if (!isInit)
    {
        return;
    }
    UnregisterUpdate();
    if (m_rewardObjectTargets != nullptr)
    {
        for (const int handle : {m_coinTarget, m_livesTarget, m_unlimitedLivesTarget})
        {
            m_rewardObjectTargets->RemoveTarget(handle);
        }
    }
    isInit = false;
}

bool ResourceBar::TargetInFlight(ItemType type, const char* id)
{
    const RewardObjectTargets::Definition* target =
        m_rewardObjectTargets != nullptr ? m_rewardObjectTargets->FindTarget(type, id) : nullptr;
    return target != nullptr && target->FliersActive > 0;
}

// A reward still flying must not show early: with 100 coins shown and 150 already in the
// inventory, the label stays at 100 while a coin flier is active. Lives are held back in the same
// way.
void ResourceBar::UpdateValues()
{
    const bool unlimited = ReadUnlimitedLivesEnabled();
    if (!TargetInFlight(ItemType::Currency, LIVES_ID))
    {
        currentLivesCountShowing = ReadLives();
    }
    if (!unlimited && lives)
    {
        lives->SetText(std::to_string(currentLivesCountShowing));
    }
    ShowLivesDisplay(unlimited);
    secondsToNextLife = ReadSecondsToNextLife();
    UpdateTimer();
    if (!TargetInFlight(ItemType::Currency, COIN_ID))
    {
        const int balance = ReadCoins();
        // Only a drop sounds here, say from 100 to 80; UpdateCoins plays the sound for gains.
        if (balance < m_currentCoinsShowing)
        {
            AudioWrapper::Post("ui/ui_buyitem");
        }
        m_currentCoinsShowing = balance;
    }
    if (coins)
    {
        coins->SetText(std::to_string(m_currentCoinsShowing));
    }
}

// Unlimited lives show their own countdown, a count below the maximum shows the time to the next
// life, and a full count hides the timer. The purchase icon appears at exactly zero limited lives.
void ResourceBar::UpdateTimer()
{
    const bool unlimited = ReadUnlimitedLivesEnabled();
    ShowLivesDisplay(unlimited);
    bool purchaseIcon = false;
    if (unlimited)
    {
        SetActive(livesFull, false);
        if (timeCounter)
        {
            timeCounter->ShowEndTimeCountdown(ReadUnlimitedSecondsLeft(), false);
        }
    }
    else
    {
        if (timeCounter)
        {
            if (currentLivesCountShowing < TamselMeta::LifeManager::MAX_LIVES)
            {
                timeCounter->ShowEndTimeCountdown(secondsToNextLife, false);
            }
            else
            {
                timeCounter->Hide();
            }
        }
        purchaseIcon = currentLivesCountShowing == 0;
        SetActive(livesFull, currentLivesCountShowing > TamselMeta::LifeManager::MAX_LIVES - 1);
    }
    if (m_lifePurchaseIcon)
    {
        m_lifePurchaseIcon->GetGameObject().SetActive(purchaseIcon);
    }
    if (timeContainer)
    {
        // Asked after the icon was switched, and through the hierarchy, so an icon under an
        // inactive parent counts as hidden.
        const bool iconShown = m_lifePurchaseIcon && m_lifePurchaseIcon->GetGameObject().ActiveInHierarchy();
        timeContainer->SetOffsetMax({iconShown ? m_timeContainerOriginalSize.x : TIME_CONTAINER_RIGHT_WITHOUT_ICON,
                                     m_timeContainerOriginalSize.y});
    }
}

void ResourceBar::UpdateCoins(int coinsAdded)
{
    // Added before UpdateValues, which keeps the sum while coins are in flight and otherwise
    // replaces it with the balance.
    m_currentCoinsShowing = SaturatingAdd(m_currentCoinsShowing, coinsAdded);
    UpdateValues();
    AudioWrapper::Post("ui/ui_coingain");
}

void ResourceBar::UpdateLives(int livesAdded)
{
    currentLivesCountShowing = SaturatingAdd(currentLivesCountShowing, livesAdded);
    UpdateValues();
}

void ResourceBar::UpdateUnlimitedLives(int /*count*/)
{
    ConsumeUnlimitedLivesProducts();
    UpdateValues();
}

void ResourceBar::OnLoadCoreLevel()
{
    Vantu::UI::PopupHost::CloseBanner<ResourceBar>();
}

void ResourceBar::OnUpdate()
{
    // Unscaled time keeps the countdown going when game time is slowed or stopped.
    Tick(GetRuntime().GetTime().UnscaledDeltaTime());
}

void ResourceBar::Tick(float unscaledDeltaTime)
{
    // A negative time means no countdown is known, as without a life manager. The flag still holds
    // the previous tick's state, which gives one more refresh after unlimited lives end, so the
    // display switches back; it must therefore be updated last.
    if (secondsToNextLife >= 0.0f || hadUnlimitedLives)
    {
        if (currentLivesCountShowing < TamselMeta::LifeManager::MAX_LIVES)
        {
            secondsToNextLife -= unscaledDeltaTime;
            // With 0.01 seconds left and a frame of 0.016 the time falls to -0.006 and is set to
            // 0; UpdateValues then asks for the next countdown.
            if (secondsToNextLife <= 0.0f)
            {
                secondsToNextLife = 0.0f;
                UpdateValues();
            }
        }
        UpdateTimer();
    }
    hadUnlimitedLives = lifeManager != nullptr ? lifeManager->HasUnlimitedLives() : ReadUnlimitedLivesEnabled();
}

void ResourceBar::OpenShop(Action callback, const std::string& landingScreen)
{
    ShopPopup* shop = Vantu::UI::PopupHost::Show<ShopPopup>();
    if (shop == nullptr)
    {
        return;
    }
    if (!landingScreen.empty())
    {
        shop->SetLandingScreen(landingScreen);
    }
    // The shop's own callback is kept and runs before the caller's, so opening the shop from here
    // does not displace it.
    Action previous = shop->callback;
    shop->callback = [previous, callback] {
        if (previous)
        {
            previous();
        }
        if (callback)
        {
            callback();
        }
    };
}

void ResourceBar::OpenLives(Action onLivesAvailable)
{
    if (lifeManager == nullptr || lifeManager->HasAnyKindOfLives())
    {
        return;
    }
    const auto* product =
        m_gameParameters != nullptr ? m_gameParameters->GetIngameProduct(m_lifeRefillProductName) : nullptr;
    if (product == nullptr)
    {
        Vantu::Debug::LogError("[OpenLives] Error getting ingame product: " + m_lifeRefillProductName);
        return;
    }
    OutOfLivesPopup* popup = Vantu::UI::PopupHost::Show<OutOfLivesPopup>();
    if (popup == nullptr)
    {
        return;
    }
    popup->Setup(product->costAmount, true);
    engine::Ref<ResourceBar> self = *this;
    engine::Ref<OutOfLivesPopup> view = *popup;
    const int price = product->costAmount;
    // Shared by the three callbacks: the caller goes on only if there are lives by now, and the
    // popup closes either way.
    auto finish = [self, view, onLivesAvailable] {
        ResourceBar* bar = self.Get();
        if (bar != nullptr && bar->lifeManager->HasAnyKindOfLives() && onLivesAvailable)
        {
            onLivesAvailable();
        }
        if (OutOfLivesPopup* live = view.Get())
        {
            live->Close();
        }
    };
    popup->callback1 = [self, view, price, onLivesAvailable, finish] {
        ResourceBar* bar = self.Get();
        OutOfLivesPopup* live = view.Get();
        if (bar == nullptr || live == nullptr)
        {
            return;
        }
        // Too few coins, say 500 for a price of 900: the out-of-coins popup waits until this one
        // has closed, which finish brings about below. Its callback then calls OpenLives again, so
        // the player can return with more coins.
        if (bar->ReadCoins() < price)
        {
            live->onClose.push_back([self, onLivesAvailable] {
                if (ResourceBar* later = self.Get())
                {
                    later->OutOfCoins([self, onLivesAvailable] {
                        if (ResourceBar* again = self.Get())
                        {
                            again->OpenLives(onLivesAvailable);
                        }
                    });
                }
            });
        }
        else if (bar->inventory != nullptr && bar->inventory->ApplyInventoryPurchaseOperation(
                                                  bar->m_lifeRefillProductName) == OperationResult::Succeed)
        {
            // Reached only when the purchase succeeded, so a failed one refills nothing.
            bar->lifeManager->ConsumeLifeRefillProduct(bar->m_lifeRefillProductName, "HardCoin", "map_lives");
        }
        finish();
    };
    popup->callback2 = finish;
    popup->callback3 = finish;
}

void ResourceBar::OutOfCoins(Action callback)
{
    OutOfCoinsPopup* popup = Vantu::UI::PopupHost::Show<OutOfCoinsPopup>();
    if (popup == nullptr)
    {
        return;
    }
    engine::Ref<ResourceBar> self = *this;
    engine::Ref<OutOfCoinsPopup> view = *popup;
    // The caller's callback travels on to the shop and runs from the shop's callback, not when
    // this popup closes. The second callback below runs it without a visit to the shop.
    popup->callback1 = [self, view, callback] {
        if (ResourceBar* bar = self.Get())
        {
            bar->OpenShop(callback, "statusbar");
        }
        if (OutOfCoinsPopup* live = view.Get())
        {
            live->Close();
        }
    };
    popup->callback2 = [view, callback] {
        if (callback)
        {
            callback();
        }
        if (OutOfCoinsPopup* live = view.Get())
        {
            live->Close();
        }
    };
}

int ResourceBar::ReadCoins()
{
    return inventory != nullptr ? inventory->GetCoins() : 0;
}

int ResourceBar::ReadLives()
{
    return lifeManager != nullptr ? lifeManager->GetLives(true) : 0;
}

float ResourceBar::ReadSecondsToNextLife()
{
    // Negative rather than zero, so that Tick sees no countdown instead of one that has just run
    // out.
    return lifeManager != nullptr ? lifeManager->GetSecondsToNextLife() : -1.0f;
}

bool ResourceBar::ReadUnlimitedLivesEnabled()
{
    return lifeManager != nullptr && lifeManager->IsUnlimitedLivesEnabled();
}

double ResourceBar::ReadUnlimitedSecondsLeft()
{
    // Divided as a double, which keeps the fraction: 1500 gives 1.5.
    return lifeManager != nullptr ? static_cast<double>(lifeManager->GetUnlimitedLivesEndTime()) / 1000.0 : 0.0;
}

void ResourceBar::ConsumeUnlimitedLivesProducts()
{
    if (lifeManager != nullptr)
    {
        lifeManager->ConsumeUnlimitedLivesProducts();
    }
}

void ResourceBar::ShowLivesDisplay(bool unlimited)
{
    SetActive(UnlimitedLives, unlimited);
    SetActive(LimitedLives, !unlimited);
}
