/*
 * Creates the assets of the meta game (parameters, inventory, shop, offers, rewards, lives,
 * statistics, event managers), gives them built-in data and connects them by raw pointers.
 * RegisterMetaContent drives it all: it sets the service providers, creates the main assets, then
 * fills in the links, with the functions above it supplying data, sprites and listeners. Several
 * assets point at each other, as inventory and operations do, so both ends are created before such
 * links are set. UserPrefs, the network error event and the gameplay channels are only looked up
 * by name, so they must exist beforehand to be connected.
 */
#include "content/meta/MetaContent.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/AnalyticsManager.h"
#include "backend/ClientOperationManager.h"
#include "backend/ServerRequestHandler.h"
#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "framework/events/IAnalyticsService.h"
#include "framework/events/IErrorHandler.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/save/UserPrefs.h"
#include "level/data/GameplayEventPayloads.h"
#include "meta/AppConfigData.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "meta/PlayerStatistics.h"
#include "meta/RewardConfig.h"
#include "meta/RewardManager.h"
#include "meta/TeamManager.h"
#include "meta/UserData.h"
#include "meta/events/LevelCollectionEventManager.h"
#include "meta/events/SovraPeakManager.h"
#include "meta/events/WinStreakEventManager.h"
#include "meta/offers/OfferConfig.h"
#include "meta/offers/OfferManager.h"
#include "meta/shop/ShopConfig.h"
#include "meta/shop/ShopManager.h"
#include "meta/shop/ShopOrderConfig.h"
#include "meta/shop/ShopSpriteMapping.h"
#include "screens/main_road/LevelUpChestPopup.h"

namespace
{
using namespace TamselMeta;

// The built-in saga levels, each with a small coin chest.
constexpr int BUILT_IN_SAGA_LEVELS = 15;
constexpr int SAGA_CHEST_COINS = 10;
constexpr float SPRITE_SIZE = 96.0f;

// Items are identified by type and name, so the enum id is turned into its text here.
InventoryItemStacked Coins(int amount)
{
    return {ItemType::Currency, amount, std::string(ItemName(CurrencyItemID::HardCoin))};
}

InventoryItemStacked PowerUp(PowerUpItemID id, int amount)
{
    return {ItemType::PowerUp, amount, std::string(ItemName(id))};
}

GameParameters::GameParameterData DefaultParameters()
{
    GameParameters::GameParameterData data;
    data.ID = "builtin";
    const std::string coin(ItemName(CurrencyItemID::HardCoin));
    // Each row holds the product's id, the item's type, id and amount, then the currency's type,
    // id and price. Three hammers cost 90 coins, or 30 each. The power-up ids are literals here
    // and must match the text ItemName gives for the same items, which the starting inventory
    // uses.
    data.ingameProducts = std::vector<GameParameters::IngameProduct>{
        {"LifeRefill", ItemType::Progress, std::string(LifeManager::LifeRefill), 1, ItemType::Currency, coin, 100},
        {"PowerUpCherryBomb3", ItemType::PowerUp, "CherryBomb", 3, ItemType::Currency, coin, 90},
        {"PowerUpHammer3", ItemType::PowerUp, "Hammer", 3, ItemType::Currency, coin, 90},
        {"PowerUpShuffle3", ItemType::PowerUp, "Shuffle", 3, ItemType::Currency, coin, 60},
        {"PowerUpColourRemoval3", ItemType::PowerUp, "ColourRemoval", 3, ItemType::Currency, coin, 120},
    };
    data.playerXpThresholds = std::vector<GameParameters::PlayerXpThreshold>{{1, 100}};
    // The inventory's first run, so that the game server starts a new player with the same.
    const auto powerUp = [](PowerUpItemID id) {
        return InventoryItemStacked(ItemType::PowerUp, 1, std::string(ItemName(id)));
    };
    // The saga level starts at 1 because saga levels count from 1, as in DefaultRewards, while XP
    // starts at 0. ColourRemoval is sold above but is not part of the starting set.
    data.startingInventoryItems = std::vector<InventoryItemStacked>{
        InventoryItemStacked(ItemType::Currency, 200, coin),
        powerUp(PowerUpItemID::CherryBomb),
        powerUp(PowerUpItemID::Hammer),
        powerUp(PowerUpItemID::Shuffle),
        InventoryItemStacked(ItemType::Progress, 1, std::string(ItemName(ProgressItemID::SagaLevel))),
        InventoryItemStacked(ItemType::Progress, 0, std::string(ItemName(ProgressItemID::PlayerXP))),
    };
    data.videoRewardChestPlacement = "video_chest";
    data.outOfMovesPlacement = "out_of_lives";
    return data;
}

RewardConfigData DefaultRewards()
{
    RewardConfigData data;
    data.ID = "builtin";
    // The level is used directly as the index, so there is one bucket more than there are levels:
    // slots 0 to 15 for 15 levels. Slot 0 belongs to no level and stays empty.
    std::vector<RewardBucket> saga(BUILT_IN_SAGA_LEVELS + 1);
    for (int level = 1; level <= BUILT_IN_SAGA_LEVELS; ++level)
    {
        saga[static_cast<std::size_t>(level)].items = {Coins(SAGA_CHEST_COINS)};
    }
    data.SagaChestRewards = std::move(saga);
    // Slot 0 is empty here too; slots 1 to 3 hold 50, 75 and 100 coins, each with one power-up.
    data.LevelUpChestRewards = std::vector<RewardBucket>{
        {},
        {{Coins(50), PowerUp(PowerUpItemID::Hammer, 1)}},
        {{Coins(75), PowerUp(PowerUpItemID::CherryBomb, 1)}},
        {{Coins(100), PowerUp(PowerUpItemID::Shuffle, 1)}},
    };
    data.VideoAdChestReward = std::vector<RandomReward>{
        {3, Coins(20)}, {1, PowerUp(PowerUpItemID::CherryBomb, 1)}, {1, PowerUp(PowerUpItemID::Hammer, 1)}};
    return data;
}

// Uses one art name for all four art fields, so it is copied four times while the id and items are
// moved. FillSprites makes a sprite under the same name in each of its four product lists.
ShopConfig::ShopProduct Product(std::string id, std::string art, std::vector<ShopConfig::BundleItem> items)
{
    return {std::move(id), "", art, art, art, art, std::move(items)};
}

// The built-in shop: three coin packs and two bundles; the smallest pack is "coins_small".
ShopConfig::ShopConfigData DefaultShop()
{
    const std::string coin(ItemName(CurrencyItemID::HardCoin));
    const auto coins = [&](int amount) { return ShopConfig::BundleItem{ItemType::Currency, coin, amount}; };
    const auto powerUp = [](PowerUpItemID id, int amount) {
        return ShopConfig::BundleItem{ItemType::PowerUp, std::string(ItemName(id)), amount};
    };
    ShopConfig::ShopConfigData data;
    data.ID = "builtin";
    // These ids are repeated in DefaultShopOrder and FillSprites. A product added, renamed or
    // removed here needs the same change in both, or the order and the art no longer agree with
    // the shop.
    data.Products = {
        Product("coins_small", "coins_small", {coins(100)}),
        Product("coins_medium", "coins_medium", {coins(350)}),
        Product("coins_large", "coins_large", {coins(800)}),
        Product("bundle_starter", "bundle_starter",
                {coins(250), powerUp(PowerUpItemID::Hammer, 2), powerUp(PowerUpItemID::CherryBomb, 2)}),
        Product("bundle_big", "bundle_big",
                {coins(1200), powerUp(PowerUpItemID::Hammer, 5), powerUp(PowerUpItemID::CherryBomb, 5),
                 powerUp(PowerUpItemID::Shuffle, 5)}),
    };
    return data;
}

// Refers to products by id, so each id must be one that DefaultShop defines. The five products are
// split between the two lists: bundle_starter appears only as highlighted, the other four only as
// visible. The popular and most valuable picks are both taken from the visible ones.
ShopOrderConfig::ShopOrderConfigData DefaultShopOrder()
{
    ShopOrderConfig::ShopOrderConfigData data;
    data.ID = "builtin";
    data.showPopular = true;
    data.showMostValuable = true;
    data.popular = "coins_medium";
    data.mostValuable = "bundle_big";
    data.highlightedBundles = {"bundle_starter"};
    data.visibleBundles = {"coins_small", "coins_medium", "coins_large", "bundle_big"};
    return data;
}

ShopSpriteMapping::IdSpriteDefinition Shape(std::string type, std::string id, engine::SpriteShape shape)
{
    // Built before the return statement, which moves type and id away. The sprite's name joins the
    // two, so "Currency" and "HardCoin" give "CurrencyHardCoin".
    auto sprite = engine::Sprite::CreateShape(type + id, shape, {SPRITE_SIZE, SPRITE_SIZE}, 100.0f, 16.0f);
    return {std::move(type), std::move(id), std::move(sprite)};
}

void FillSprites(ShopSpriteMapping& sprites)
{
    // Saga and level-up chests have the empty chest type.
    sprites.boxDefinitions = {Shape("", "", engine::SpriteShape::RoundedBox)};
    // Keyed by item type and item id, with the same ids as the rewards and products above.
    // LifeRefill, a Progress item, has no picture in this list.
    sprites.itemSprites = {Shape("Currency", "HardCoin", engine::SpriteShape::Circle),
                           Shape("PowerUp", "CherryBomb", engine::SpriteShape::Circle),
                           Shape("PowerUp", "Hammer", engine::SpriteShape::RoundedBox),
                           Shape("PowerUp", "Shuffle", engine::SpriteShape::Rectangle),
                           Shape("PowerUp", "ColourRemoval", engine::SpriteShape::Circle)};
    // The shop's product art, by the ids of the built-in shop.
    for (const char* product : {"coins_small", "coins_medium", "coins_large", "bundle_starter", "bundle_big"})
    {
        // The product id goes into the type field and the id field stays empty. These four lists
        // are appended to, while the others in this function are assigned, so filling the same
        // mapping twice would double the product entries only.
        sprites.iapProductIcons.push_back(Shape(product, "", engine::SpriteShape::Circle));
        sprites.iapProductBackgrounds.push_back(Shape(product, "", engine::SpriteShape::RoundedBox));
        sprites.iapProductBanners.push_back(Shape(product, "", engine::SpriteShape::RoundedBox));
        sprites.iapProductItemBackgrounds.push_back(Shape(product, "", engine::SpriteShape::RoundedBox));
    }
    // The power-up's name is the type here, with an empty id; in itemSprites the same name is the
    // id under the type "PowerUp".
    sprites.m_powerUpShopSprites = {
        Shape("CherryBomb", "", engine::SpriteShape::Circle), Shape("Hammer", "", engine::SpriteShape::RoundedBox),
        Shape("Shuffle", "", engine::SpriteShape::Rectangle), Shape("ColourRemoval", "", engine::SpriteShape::Circle)};
}
// The gameplay channels the statistics count, by asset name; a channel no content made is skipped.
template <class Payload>
void ListenIfMade(engine::AssetRegistry& assets, PlayerStatistics& statistics, std::string_view channel,
                  const char* method, void (PlayerStatistics::*handler)(Payload*))
{
    // The lookup happens once, during this call, so a channel created later stays unconnected.
    // Payload is deduced from the handler's parameter, which is why callers never spell it out.
    auto* event = assets.Find<Vantu::GameEvent>(channel);
    if (event == nullptr)
    {
        return;
    }
    auto listener = std::make_unique<Vantu::GameEventListener>();
    listener->SetListenEvent(event);
    listener->Response().Add(statistics, method, handler);
    // The statistics take ownership of the listener. Without this the unique_ptr would destroy it
    // on return.
    statistics.m_gameEventListeners.push_back(std::move(listener));
}

// Pairs each channel with the method that counts it. The names do not always correspond:
// BoosterFormedEvent feeds RecordBoosterSpawned and MoreMovesEvent feeds MovesAcquired. The
// method's name is passed as text beside its pointer, so a rename has to change both.
void WireStatistics(engine::AssetRegistry& assets, PlayerStatistics& statistics)
{
    ListenIfMade(assets, statistics, "MatchablesMatchedEvent", "RecordMatchablesMatched",
                 &PlayerStatistics::RecordMatchablesMatched);
    ListenIfMade(assets, statistics, "BlastedMatchablesEvent", "RecordMatchablesBlasted",
                 &PlayerStatistics::RecordMatchablesBlasted);
    ListenIfMade(assets, statistics, "BoosterFormedEvent", "RecordBoosterSpawned",
                 &PlayerStatistics::RecordBoosterSpawned);
    ListenIfMade(assets, statistics, "BoosterActivatedEvent", "RecordBoosterActivated",
                 &PlayerStatistics::RecordBoosterActivated);
    ListenIfMade(assets, statistics, "MoreMovesEvent", "MovesAcquired", &PlayerStatistics::MovesAcquired);
    ListenIfMade(assets, statistics, "MovesUsedEvent", "MovesUsed", &PlayerStatistics::MovesUsed);
    ListenIfMade(assets, statistics, "PowerUpUsedEvent", "PowerUpUsed", &PlayerStatistics::PowerUpUsed);
    ListenIfMade(assets, statistics, "DestroyableDestroyedEvent", "DestroyableDestroyed",
                 &PlayerStatistics::DestroyableDestroyed);
}
// Returns the asset already registered under this name if there is one, so its existing state is
// kept and only the links are set on it; otherwise creates it.
template <class Manager>
Manager& FindOrCreate(engine::AssetRegistry& assets, std::string_view name)
{
    auto* found = assets.Find<Manager>(name);
    return found != nullptr ? *found : assets.Create<Manager>(std::string(name));
}

// The six event managers, in the order they take their lists and level results.
void WireEventManagers(engine::AssetRegistry& assets, Vantu::IO::UserPrefs* userPrefs, Inventory& inventory,
                       ClientOperationManager& operations, RewardManager& rewards, UserData& userData)
{
    // The peak and streak managers are held by their own types because each needs a link the
    // others do not get: operations points at the peak manager separately, and the streak manager
    // takes the user data.
    auto& peak = FindOrCreate<SovraPeakManager>(assets, "SovraPeakManager");
    auto& streak = FindOrCreate<WinStreakEventManager>(assets, "WinStreakEventManager");
    streak.UserData = &userData;
    const std::vector<EventManager*> managers = {
        &peak,
        &FindOrCreate<LevelCollectionEventManager>(assets, "LevelCollectionEventManager"),
        &FindOrCreate<TolberEventManager>(assets, "TolberEventManager"),
        &FindOrCreate<ZippetEventManager>(assets, "ZippetEventManager"),
        &FindOrCreate<SpecialEventManager>(assets, "SpecialEventManager"),
        &streak,
    };
    // Works through the common EventManager base, so a manager added to the list above gets these
    // four links without further code.
    for (EventManager* manager : managers)
    {
        manager->UserPrefs = userPrefs;
        manager->CoreProgress = &inventory;
        manager->ClientOperationManager = &operations;
        manager->RewardManager = &rewards;
    }
    // Copies the list of pointers and keeps its order; the managers themselves remain assets of
    // the registry.
    operations.m_eventManagers = managers;
    operations.m_sovraPeakManager = &peak;
}
} // namespace

void RegisterMetaContent(engine::Runtime& runtime)
{
    Vantu::SingletonRegistry& registry = Vantu::SingletonRegistry::Of(runtime);
    // Both providers are functions, so the service is fetched when a provider runs and no pointer
    // to it is stored here.
    registry.SetProvider<Vantu::IAnalyticsService>([] { return AnalyticsManager::Instance(); });
    registry.SetProvider<IAppConfigSource>([] { return Vossel::Services(); });

    engine::AssetRegistry& assets = runtime.GetAssets();
    // Found, not created. The same pointer, null if there is no such asset, is handed to the
    // offers, operations, user data, inventory, lives and event managers below.
    auto* userPrefs = assets.Find<Vantu::IO::UserPrefs>("UserPrefs");

    auto& parameters = assets.Create<GameParameters>("GameParameters");
    // Filled before any other asset receives a pointer to the parameters; the reward, shop and
    // order data are likewise set as soon as their assets exist.
    parameters.SetData(DefaultParameters());
    auto& operations = assets.Create<ClientOperationManager>("ClientOperationManager");
    auto& userData = assets.Create<UserData>("UserData");
    auto& inventory = assets.Create<Inventory>("Inventory");
    auto& rewardConfig = assets.Create<RewardConfig>("RewardConfig");
    rewardConfig.Data = DefaultRewards();
    auto& sprites = assets.Create<ShopSpriteMapping>("ShopSpriteMapping");
    FillSprites(sprites);
    auto& shop = assets.Create<ShopManager>("ShopManager");
    shop.shopConfig = &assets.Create<ShopConfig>("ShopConfig");
    shop.shopConfig->SetData(DefaultShop());
    shop.shopOrderConfig = &assets.Create<ShopOrderConfig>("ShopOrderConfig");
    shop.shopOrderConfig->SetData(DefaultShopOrder());
    auto& offers = assets.Create<OfferManager>("OfferManager");
    offers.m_offerConfig = &assets.Create<OfferConfig>("OfferConfig");
    offers.m_userPrefs = userPrefs;
    offers.m_progress = &inventory;
    // Asked at call time, so the answer can change as configuration arrives. It is false both when
    // there is no source and when the source has no data yet. The lambda holds the runtime by
    // reference, so the runtime must outlive the offer manager's use of it.
    offers.hasAppConfig = [&runtime] {
        const IAppConfigSource* source = IAppConfigSource::Of(runtime);
        return source != nullptr && source->GetAppConfigData() != nullptr;
    };
    auto& rewards = assets.Create<RewardManager>("RewardManager");
    auto& lives = assets.Create<LifeManager>("LifeManager");
    auto& statistics = assets.Create<PlayerStatistics>("PlayerStatistics");
    assets.Create<TeamManager>("TeamManager");

    auto& requests = assets.Create<Networking::ServerRequestHandler>("ServerRequestHandler");
    requests.GameParameters = &parameters;
    // This channel is looked up as well, so the handler gets null if it has not been made before
    // this call.
    requests.NetworkErrorGameEvent =
        assets.Find<Vantu::GameEvent>(std::string(Vantu::ErrorChannels::NETWORK_ERROR_EVENT));
    operations.ServerRequestHandler = &requests;
    operations.SendSuccessEvent = &assets.Create<Vantu::GameEvent>("OperationSendSuccess");

    // From here on the assets created above are linked to each other. These are plain pointers, so
    // every asset named must live as long as those that point at it.
    operations.m_userPrefs = userPrefs;
    operations.m_inventory = &inventory;
    operations.m_playerStatistics = &statistics;
    operations.m_gameParameters = &parameters;
    operations.m_userData = &userData;
    operations.m_rewardManager = &rewards;

    userData.UserPrefs = userPrefs;
    userData.ClientOperationManager = &operations;

    inventory.UserPrefs = userPrefs;
    inventory.OperationManager = &operations;
    // Makes one event per listed item type, named after the type with "ItemsChanged" appended, and
    // stores it next to that type. A type left out of this list gets no entry in
    // ItemChangedEvents.
    for (ItemType type : {ItemType::Currency, ItemType::PowerUp, ItemType::Progress, ItemType::ChestToken})
    {
        auto& changed = assets.Create<Vantu::GameEvent>(std::string(ItemName(type)) + "ItemsChanged");
        inventory.ItemChangedEvents.push_back({type, &changed});
    }

    rewards.inventory = &inventory;
    rewards.shopSpriteMapping = &sprites;
    rewards.operationManager = &operations;
    rewards.gameParameters = &parameters;
    rewards.rewardConfig = &rewardConfig;
    rewards.chestPresenter = &assets.Create<LevelUpChestPresenter>("LevelUpChestPresenter");

    lives.UserPrefs = userPrefs;
    lives.userData = &userData;
    lives.inventory = &inventory;
    lives.gameParameters = &parameters;
    lives.SetLivesChangedEvent(&assets.Create<Vantu::GameEvent>("LivesChanged"));

    // Connects only the channels that exist at this point, so the content that makes the gameplay
    // events has to be registered first.
    WireStatistics(assets, statistics);

    // Needs the inventory, operations, rewards and user data to exist, and also sets the last two
    // links of operations: its manager list and its peak manager.
    WireEventManagers(assets, userPrefs, inventory, operations, rewards, userData);
}
