#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/io/JsonRecord.h"
#include "meta/AppConfigData.h"

namespace TamselMeta
{

/// The time-limited offers of the configuration record "OfferConfigData"; the asset's own record
/// is in force until a configuration brings one, and is what the built-in configuration is made from.
class OfferConfig : public engine::Asset, public IConfigContainer
{
public:
    static constexpr std::string_view CONFIG_NAME = "OfferConfigData";

    /// The game moment that can trigger an offer.
    enum class Trigger
    {
        GameStart = 0,
        LevelComplete = 1,
        LevelFailsInSession = 2,
        FailAfterLevel = 3,
        OutOfLives = 4,
        CoinBalanceUnder = 5,
    };

    struct Offer
    {
        std::string OfferID;
        /// Carried; nothing in the client reads it.
        std::string Title;
        Trigger TriggerType = Trigger::GameStart;
        std::int32_t TriggerValue = 0;
        /// The store product sold, and the one whose price shows as the undiscounted price.
        std::string IapID;
        std::string ReferenceIapID;
        std::int32_t DiscountPercentage = 0;
        std::int32_t DurationSeconds = 0;
        std::int32_t CooldownSeconds = 0;
        /// The offer popup was shown for the current triggering.
        bool Shown = false;

        friend constexpr auto JsonFields(engine::JsonTag<Offer>)
        {
            return std::tuple{engine::JsonMember("OfferID", &Offer::OfferID),
                              engine::JsonMember("Title", &Offer::Title),
                              engine::JsonMember("TriggerType", &Offer::TriggerType),
                              engine::JsonMember("TriggerValue", &Offer::TriggerValue),
                              engine::JsonMember("IapID", &Offer::IapID),
                              engine::JsonMember("ReferenceIapID", &Offer::ReferenceIapID),
                              engine::JsonMember("DiscountPercentage", &Offer::DiscountPercentage),
                              engine::JsonMember("DurationSeconds", &Offer::DurationSeconds),
                              engine::JsonMember("CooldownSeconds", &Offer::CooldownSeconds),
                              engine::JsonMember("Shown", &Offer::Shown)};
        }
    };

    struct OfferConfigData
    {
        std::string ID;
        std::vector<Offer> Offers;

        void SetID(std::string newID) { ID = std::move(newID); }

        friend constexpr auto JsonFields(engine::JsonTag<OfferConfigData>)
        {
            return std::tuple{engine::JsonMember("ID", &OfferConfigData::ID),
                              engine::JsonMember("Offers", &OfferConfigData::Offers)};
        }
    };

    const OfferConfigData& Data() const { return m_data; }
    void SetData(OfferConfigData data) { m_data = std::move(data); }
    const std::vector<Offer>& Offers() const { return m_data.Offers; }

    std::string_view ConfigRecordName() const override { return CONFIG_NAME; }
    nlohmann::json ConfigurableToJson() const override;

private:
    OfferConfigData m_data;
};

constexpr auto JsonEnumNames(engine::JsonTag<OfferConfig::Trigger>)
{
    using T = OfferConfig::Trigger;
    using N = engine::JsonEnumName<T>;
    return std::array{N{T::GameStart, "GameStart"},
                      N{T::LevelComplete, "LevelComplete"},
                      N{T::LevelFailsInSession, "LevelFailsInSession"},
                      N{T::FailAfterLevel, "FailAfterLevel"},
                      N{T::OutOfLives, "OutOfLives"},
                      N{T::CoinBalanceUnder, "CoinBalanceUnder"}};
}

} // namespace TamselMeta
