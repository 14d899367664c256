/*
 * Keeps one record of tuning values with built-in defaults and tells the JSON codec how to read
 * and write it. The nested structs are plain data, and their JsonFields functions tie JSON keys to
 * members. The getters read straight from m_data, so a caller sees a new delivery on its next call
 * and needs no notice of it. Init starts the deliveries, OnAppConfigLoaded replaces the record as
 * a whole, and Reset stops them.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "framework/kernel/ManagerAsset.h"
#include "meta/AppConfigData.h"
#include "meta/InventoryItemStacked.h"
#include "meta/InventoryItemTypes.h"

namespace TamselMeta
{

/// The game's remote tuning values, from the configuration record "GameParameterData"; the
/// record set in the asset is in force until the first delivery. A configured manager asset.
class GameParameters : public Vantu::ManagerAsset, public IConfigContainer
{
public:
    // Serves both the lookup in a delivery and ConfigRecordName, so the two cannot drift apart.
    static constexpr std::string_view CONFIG_NAME = "GameParameterData";

    /// A product paid with inventory items.
    struct IngameProduct
    {
        std::string productID;
        ItemType itemType = ItemType::Currency;
        std::string itemID;
        int amount = 0;
        ItemType costItemType = ItemType::Currency;
        std::string costItemID;
        int costAmount = 0;

        // Found by argument-dependent lookup through JsonTag<IngameProduct>, which is why it can
        // be a friend defined inside the struct. The quoted text is the JSON key and the pointer
        // is the member it belongs to; a new member needs its own entry here to take part in
        // reading and writing.
        friend constexpr auto JsonFields(engine::JsonTag<IngameProduct>)
        {
            return std::tuple{engine::JsonMember("productID", &IngameProduct::productID),
                              engine::JsonMember("itemType", &IngameProduct::itemType),
                              engine::JsonMember("itemID", &IngameProduct::itemID),
                              engine::JsonMember("amount", &IngameProduct::amount),
                              engine::JsonMember("costItemType", &IngameProduct::costItemType),
                              engine::JsonMember("costItemID", &IngameProduct::costItemID),
                              engine::JsonMember("costAmount", &IngameProduct::costAmount)};
        }
    };

    /// From player level fromLevel on, each level adds gainPerLevel to the experience needed.
    struct PlayerXpThreshold
    {
        // Bands must be listed by rising fromLevel, because the calculation takes the next entry's
        // fromLevel as the end of this one. A band followed by one with the same or a lower start
        // adds nothing.
        int fromLevel = 0;
        int gainPerLevel = 0;

        friend constexpr auto JsonFields(engine::JsonTag<PlayerXpThreshold>)
        {
            return std::tuple{engine::JsonMember("fromLevel", &PlayerXpThreshold::fromLevel),
                              engine::JsonMember("gainPerLevel", &PlayerXpThreshold::gainPerLevel)};
        }
    };

    // The whole record. The initialisers are the values in force for members that neither the
    // asset nor a delivery has set. GameParameters replaces the record in one move and does not
    // merge it with the former one.
    struct GameParameterData
    {
        std::string ID;
        int extraMovesAmount = 3;
        int extraMovesPurchaseAmount = 5;
        int extraMovesPrice = 10;
        int secondsToLifeRefill = 1200;
        int sagaLevelRewardInterval = 10;
        std::string sagaLevelRewardID = "SagaLevelChest";
        std::string playerLevelUpRewardID = "PlayerLevelUpChest";
        // An absent list is distinct from an empty one here, but GetIngameProduct answers null for
        // both.
        std::optional<std::vector<IngameProduct>> ingameProducts;
        std::optional<std::vector<InventoryItemStacked>> startingInventoryItems;
        int playerXpFromLevelComplete = 100;
        // GetPlayerXpRequiredForNextLevelUp does not apply this cap; it also gives a sum for
        // levels above it.
        int playerLevelCap = 100;
        // Without this list, or with an empty one, the experience needed comes out as 0.
        std::optional<std::vector<PlayerXpThreshold>> playerXpThresholds;
        std::string serverUrl;
        int showInterstitialAfterLevel = 5;
        std::string videoRewardChestPlacement;
        int videoRewardChestMinSagaLevel = 5;
        std::string outOfMovesPlacement;
        int ReloginAfterPausedForSeconds = 600;
        // Held as text, so ordering versions needs a comparison part by part: as plain strings,
        // "1.10.0" sorts before "1.9.0".
        std::string MinVersionNumber = "1.0.0";
        std::string RatingPromptSagaLevel = "[]";
        bool UseTutorialFinger = true;

        void SetID(std::string newID) { ID = std::move(newID); }

        friend constexpr auto JsonFields(engine::JsonTag<GameParameterData>)
        {
            using D = GameParameterData;
            // The keys must match those in the delivered record, including their mixed
            // capitalisation. A member can be renamed freely as long as its quoted key stays the
            // same.
            return std::tuple{engine::JsonMember("ID", &D::ID),
                              engine::JsonMember("extraMovesAmount", &D::extraMovesAmount),
                              engine::JsonMember("extraMovesPurchaseAmount", &D::extraMovesPurchaseAmount),
                              engine::JsonMember("extraMovesPrice", &D::extraMovesPrice),
                              engine::JsonMember("secondsToLifeRefill", &D::secondsToLifeRefill),
                              engine::JsonMember("sagaLevelRewardInterval", &D::sagaLevelRewardInterval),
                              engine::JsonMember("sagaLevelRewardID", &D::sagaLevelRewardID),
                              engine::JsonMember("playerLevelUpRewardID", &D::playerLevelUpRewardID),
                              engine::JsonMember("ingameProducts", &D::ingameProducts),
                              engine::JsonMember("startingInventoryItems", &D::startingInventoryItems),
                              engine::JsonMember("playerXpFromLevelComplete", &D::playerXpFromLevelComplete),
                              engine::JsonMember("playerLevelCap", &D::playerLevelCap),
                              engine::JsonMember("playerXpThresholds", &D::playerXpThresholds),
                              engine::JsonMember("serverUrl", &D::serverUrl),
                              engine::JsonMember("showInterstitialAfterLevel", &D::showInterstitialAfterLevel),
                              engine::JsonMember("videoRewardChestPlacement", &D::videoRewardChestPlacement),
                              engine::JsonMember("videoRewardChestMinSagaLevel", &D::videoRewardChestMinSagaLevel),
                              engine::JsonMember("outOfMovesPlacement", &D::outOfMovesPlacement),
                              engine::JsonMember("ReloginAfterPausedForSeconds", &D::ReloginAfterPausedForSeconds),
                              engine::JsonMember("MinVersionNumber", &D::MinVersionNumber),
                              engine::JsonMember("RatingPromptSagaLevel", &D::RatingPromptSagaLevel),
                              engine::JsonMember("UseTutorialFinger", &D::UseTutorialFinger)};
        }
    };

    /// The record in force.
    const GameParameterData& Data() const { return m_data; }
    // Frees the former product list, so pointers from GetIngameProduct go stale. References from
    // Data or ServerUrl stay bound to the same members and show the new values. AppConfigLoaded is
    // not affected.
    void SetData(GameParameterData data) { m_data = std::move(data); }

    int ExtraMovesAmount() const { return m_data.extraMovesAmount; }
    int ExtraMovesPurchaseAmount() const { return m_data.extraMovesPurchaseAmount; }
    int ExtraMovesPurchasePrice() const { return m_data.extraMovesPrice; }
    int SecondsToLifeRefill() const { return m_data.secondsToLifeRefill; }
    int SagaLevelRewardInterval() const { return m_data.sagaLevelRewardInterval; }
    int PlayerXpFromLevelComplete() const { return m_data.playerXpFromLevelComplete; }
    const std::string& SagaLevelRewardID() const { return m_data.sagaLevelRewardID; }
    const std::string& PlayerLevelUpRewardID() const { return m_data.playerLevelUpRewardID; }
    const std::string& ServerUrl() const { return m_data.serverUrl; }
    /// Whether a configuration delivery has been handled since Init.
    bool AppConfigLoaded() const { return m_appConfigLoaded; }

    /// The first product with that id; null without one (valid until the record changes).
    const IngameProduct* GetIngameProduct(std::string_view id) const;
    /// The experience needed to level up from currentPlayerLevel under the bands.
    int GetPlayerXpRequiredForNextLevelUp(int currentPlayerLevel) const;

    /// Takes a freshly fetched configuration at once, then every later delivery.
    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    void Reset() override;
    // Ends the subscription, whose callback holds a plain this pointer and must not outlive the
    // object's active time.
    void OnDisable() override { Reset(); }

    /// A delivery: the record "GameParameterData" becomes Data, or a warning keeps the one in force.
    void OnAppConfigLoaded();

    std::string_view ConfigRecordName() const override { return CONFIG_NAME; }
    nlohmann::json ConfigurableToJson() const override;

private:
    GameParameterData m_data;
    AppConfigSubscription m_subscription;
    // Cleared by Reset, so after a restart it stays false until the next delivery is handled.
    bool m_appConfigLoaded = false;
};

} // namespace TamselMeta
