/*
 * Runs the popups for a player short of moves, lives or coins and chains them together. A purchase
 * that cannot be paid for opens the coins popup with a callback that shows the first popup again,
 * so the player returns to the same choice. The popups act through lambdas set after
 * PopupHost::Show; these capture this, so the manager must still exist when a popup calls them.
 */
#include <utility>

#include "engine/core/Runtime.h"
#include "flow/CoreManager.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/runtime/LevelGoalInfo.h"
#include "level/runtime/LevelGoals.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "screens/level/OutOfCoinsPopup.h"
#include "screens/level/OutOfLivesPopup.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/shop/ShopPopup.h"

namespace VurOzaCore
{

namespace
{
using Vantu::UI::PopupHost;

constexpr const char* MOVES_LANDING_SCREEN = "level_movesplus5";
constexpr const char* LIVES_LANDING_SCREEN = "popup_buymorelives";

// Calling an empty std::function throws std::bad_function_call, so callbacks that a caller may
// leave empty go through this check.
void Run(const std::function<void()>& action)
{
    if (action)
    {
        action();
    }
}
} // namespace

// Declining can take two rounds. With a streak of 3 and showWinStreak false, the first refusal
// reopens the popup with true; refusing that one fails the level. With a streak of 0 the first
// refusal fails it at once.
void CoreManager::OutOfMoves(bool showWinStreak, bool /*debug*/)
{
    VurOzaLevel* level = VurOzaLevelInstance();
    if (level == nullptr)
    {
        return;
    }
    MorvuAudio::Announce(MorvuAudio::GameEventType::OUT_OF_MOVES, 0.0);
    OutOfMovesPopup* popup = PopupHost::Show<OutOfMovesPopup>();
    if (popup == nullptr)
    {
        return;
    }
    popup->ShowWinStreak(showWinStreak);
    FillGoalRow(popup->GoalInfo.Get());
    // Copied into the popup's callbacks, because this local is gone by the time the player presses
    // a button. The moves are only announced on the channel, so without one nothing is added.
    const auto addMoves = [this](int amount) {
        if (moreMovesEvent)
        {
            GenericAmount moves = GenericAmount::Create(amount);
            moreMovesEvent->Raise(this, moves);
        }
    };
    popup->callback1 = [this, addMoves] {
        const int price = gameParameters != nullptr ? gameParameters->ExtraMovesPurchasePrice() : 0;
        const int amount = gameParameters != nullptr ? gameParameters->ExtraMovesPurchaseAmount() : 0;
        // The moves come only with the coins: a refused withdrawal leads to the shop like too few coins.
        const bool paid =
            inventory != nullptr && inventory->GetCoins() >= price &&
            inventory->ApplyInventoryOperation(TamselMeta::ItemType::Currency, -price,
                                               TamselMeta::Inventory::CurrencyHardCoin) == OperationResult::Succeed;
        if (!paid)
        {
            // Reopens with false, so a later refusal goes through the win-streak round again.
            OutOfCoins(MOVES_LANDING_SCREEN, [this] { OutOfMoves(false); });
            return;
        }
        inventory->SendCurrencyUseAnalytics(price, 1, TamselMeta::Inventory::CurrencyHardCoin, MOVES_LANDING_SCREEN,
                                            MOVES_LANDING_SCREEN, MOVES_LANDING_SCREEN);
        addMoves(amount);
    };
    popup->callback2 = [this, showWinStreak] {
        if (!showWinStreak && winStreak && winStreak() >= 1)
        {
            OutOfMoves(true);
        }
        else if (VurOzaLevel* root = VurOzaLevelInstance())
        {
            root->LevelFailed();
        }
    };
    // These moves cost no coins here, and their number is a setting apart from the purchased
    // amount. On failure the popup returns, so the player can still choose.
    popup->callbackExtraMoves = [this, addMoves](bool success) {
        if (success)
        {
            addMoves(gameParameters != nullptr ? gameParameters->ExtraMovesAmount() : 0);
            return;
        }
        Vantu::Debug::LogWarning("Extra Moves wasn't received");
        OutOfMoves(false);
    };
}

void CoreManager::OutOfLives(Action negativeCallback, Action positiveCallback)
{
    const TamselMeta::GameParameters::IngameProduct* product =
        gameParameters != nullptr ? gameParameters->GetIngameProduct(m_lifeRefillProductName) : nullptr;
    // Without the product there is no price to show, so the flow counts as declined and the
    // caller's way back still runs.
    if (product == nullptr)
    {
        Vantu::Debug::LogError("[OutOfLives] Error getting ingame product: " + m_lifeRefillProductName);
        Run(negativeCallback);
        return;
    }
    OutOfLivesPopup* popup = PopupHost::Show<OutOfLivesPopup>();
    if (popup == nullptr)
    {
        return;
    }
    const int price = product->costAmount;
    popup->Setup(price, isResourceBarOpen && isResourceBarOpen());
    // Both callbacks are captured by value, so they survive the detour through the coins popup and
    // reach the reopened lives popup unchanged.
    popup->callback1 = [this, price, negativeCallback, positiveCallback] {
        const bool bought =
            inventory != nullptr && inventory->GetCoins() >= price &&
            inventory->ApplyInventoryPurchaseOperation(m_lifeRefillProductName) == OperationResult::Succeed;
        if (!bought)
        {
            OutOfCoins(LIVES_LANDING_SCREEN,
                       [this, negativeCallback, positiveCallback] { OutOfLives(negativeCallback, positiveCallback); });
            return;
        }
        if (lifeManager != nullptr)
        {
            // Reached only once the purchase has succeeded. The last argument tells a refill
            // inside a level from one on the map, judged by whether a level root exists.
            lifeManager->ConsumeLifeRefillProduct(m_lifeRefillProductName, TamselMeta::Inventory::CurrencyHardCoin,
                                                  VurOzaLevelInstance() != nullptr ? "level_lives" : "map_lives");
        }
        Run(positiveCallback);
    };
    popup->callback2 = negativeCallback;
    popup->callback3 = positiveCallback;
}

// If either the popup or the shop cannot be shown, the callback runs at once, so the flow that
// asked for coins goes on instead of stalling.
void CoreManager::OutOfCoins(std::string landingScreen, Action callback)
{
    OutOfCoinsPopup* popup = PopupHost::Show<OutOfCoinsPopup>();
    if (popup == nullptr)
    {
        Run(callback);
        return;
    }
    popup->callback1 = [landingScreen, callback] {
        if (ShopPopup* shop = PopupHost::Show<ShopPopup>())
        {
            shop->SetLandingScreen(landingScreen);
            shop->callback = callback;
        }
        else
        {
            Run(callback);
        }
    };
    popup->callback2 = callback;
}

} // namespace VurOzaCore
