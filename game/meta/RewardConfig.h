#pragma once

#include <string_view>

#include "engine/core/Asset.h"
#include "meta/AppConfigData.h"
#include "meta/Reward.h"

namespace TamselMeta
{

/// The asset holding the reward record in force; the one set here is used until the first
/// configuration arrives.
class RewardConfig : public engine::Asset, public IConfigContainer
{
public:
    static constexpr std::string_view CONFIG_NAME = "RewardConfigData";

    RewardConfigData Data;

    std::string_view ConfigRecordName() const override { return CONFIG_NAME; }
    nlohmann::json ConfigurableToJson() const override { return engine::NamedJson::ToJson(Data); }
};

} // namespace TamselMeta
