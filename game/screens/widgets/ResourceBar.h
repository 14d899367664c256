#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/popups/Banner.h"
#include "framework/ui/views/ButtonWithBlip.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "screens/widgets/RewardObjectTargets.h"
#include "screens/widgets/TimeCounter.h"

/// The bar at the top of the map: coins, lives with their refill or unlimited countdown, and the
/// way to the shop and the lives offer. It is the landing point of flying coin and life icons:
/// while they fly it holds the shown values and counts each arrival up.
class ResourceBar : public Vantu::UI::Banner
{
public:
    using Action = std::function<void()>;

    // Wired by content; may be null.
    engine::Ref<engine::RichText> lives;
    engine::Ref<engine::RichText> coins;
    engine::Ref<engine::RectTransform> timeContainer;
    engine::Ref<TimeCounter> timeCounter;
    engine::Ref<engine::GameObject> livesFull;
    engine::Ref<engine::Image> m_lifePurchaseIcon;
    engine::Ref<engine::Button> CoinsButton;
    engine::Ref<engine::Button> LivesButton;
    engine::Ref<engine::GameObject> LimitedLives;
    engine::Ref<engine::GameObject> UnlimitedLives;
    // Configured assets, set by content.
    TamselMeta::Inventory* inventory = nullptr;
    TamselMeta::LifeManager* lifeManager = nullptr;
    RewardObjectTargets* m_rewardObjectTargets = nullptr;
    TamselMeta::GameParameters* m_gameParameters = nullptr;
    std::string m_lifeRefillProductName = "LifeRefill";
    /// The settings button, whose blip tells of new help-desk replies; may be null.
    engine::Ref<ButtonWithBlip> m_settingsButton;
    /// Shows the settings, told whether the help desk has new replies; set by content.
    std::function<void(bool supportTicketsUpdated)> showSettings;
    /// Asks the help desk for new replies and answers once; null where there is no help desk.
    std::function<void(std::function<void(bool)> answer)> checkSupportReplies;

    static constexpr int PriceOfLives = 100;

    void OpenShop() { OpenShop(nullptr, "statusbar"); }
    /// Shows the shop; callback runs once it has closed.
    void OpenShop(Action callback, const std::string& landingScreen);
    void OpenLives() { OpenLives(nullptr); }
    /// Offers a refill when no life is left; onLivesAvailable runs once there is one.
    void OpenLives(Action onLivesAvailable);
    /// Offers the shop; callback runs after the shop or after declining.
    void OutOfCoins(Action callback);
    void OpenSettings();
    /// Hides the blip, then shows it again when the help desk answers that it has new replies.
    void CheckNotificationBlip();
    bool SupportTicketsUpdated() const { return m_supportTicketsUpdated; }

    void UpdateValues();
    void UpdateTimer();
    void UpdateCoinsValue() { UpdateValues(); }
    void UpdateLivesValue() { UpdateValues(); }
    // Arrivals of flying icons.
    void UpdateCoins(int coinsAdded);
    void UpdateLives(int livesAdded);
    void UpdateUnlimitedLives(int count);
    /// A level starts loading: the bar goes.
    void OnLoadCoreLevel();
    /// One frame of the refill countdown.
    void Tick(float unscaledDeltaTime);

    int ShownCoins() const { return m_currentCoinsShowing; }
    int ShownLives() const { return currentLivesCountShowing; }

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // The bar's sources; tests answer them.
    virtual int ReadCoins();
    virtual int ReadLives();
    virtual float ReadSecondsToNextLife();
    virtual bool ReadUnlimitedLivesEnabled();
    virtual double ReadUnlimitedSecondsLeft();
    virtual void ConsumeUnlimitedLivesProducts();

private:
    bool TargetInFlight(TamselMeta::ItemType type, const char* id);
    void ShowLivesDisplay(bool unlimited);

    bool isInit = false;
    float secondsToNextLife = -1.0f;
    int currentLivesCountShowing = 0;
    int m_currentCoinsShowing = 0;
    engine::Vector2 m_timeContainerOriginalSize;
    bool hadUnlimitedLives = false;
    bool m_supportTicketsUpdated = false;
    int m_coinTarget = 0;
    int m_livesTarget = 0;
    int m_unlimitedLivesTarget = 0;
};
