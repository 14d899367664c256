/*
 * Swaps the tuning record whenever the app configuration source delivers one, and answers lookups
 * from the record in force. Init subscribes, and the subscription then drives OnAppConfigLoaded
 * until Reset ends it. The two lookups read m_data directly, so their answers can change between
 * calls once a delivery has come in. Reset leaves m_data as it is, so the last delivered values
 * still answer afterwards.
 */
#include "meta/GameParameters.h"

#include <algorithm>

#include "engine/io/JsonCodec.h"
#include "framework/kernel/Debug.h"

namespace TamselMeta
{

const GameParameters::IngameProduct* GameParameters::GetIngameProduct(std::string_view id) const
{
    if (!m_data.ingameProducts)
    {
        return nullptr;
    }
    const auto& products = *m_data.ingameProducts;
    const auto found = std::find_if(products.begin(), products.end(),
                                    [id](const IngameProduct& product) { return product.productID == id; });
    return found != products.end() ? &*found : nullptr;
}

int GameParameters::GetPlayerXpRequiredForNextLevelUp(int currentPlayerLevel) const
{
    if (!m_data.playerXpThresholds)
    {
        return 0;
    }
    const auto& bands = *m_data.playerXpThresholds;
    long long sum = 0;
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        // A band ends one level below the start of the next, and the last band runs up to
        // currentPlayerLevel. With bands {1, 100} and {5, 50} at level 6, the first covers levels
        // 1 to 4 and gives 400, the second covers 5 and 6 and gives 100, so 500 is returned. At
        // level 3 the second band has a negative level count and is skipped, which leaves 300.
        const long long upper = i + 1 < bands.size() ? bands[i + 1].fromLevel : currentPlayerLevel + 1LL;
        const long long last = std::min<long long>(upper - 1, currentPlayerLevel);
        const long long levels = last - bands[i].fromLevel + 1;
        if (levels > 0)
        {
            // Held in the int range after every band, so no sum of products can overflow.
            sum = std::clamp<long long>(sum + levels * bands[i].gainPerLevel, INT32_MIN, INT32_MAX);
        }
    }
    return static_cast<int>(sum);
}

void GameParameters::Init(const InitDone& onInitDone)
{
    if (IsInit())
    {
        return;
    }
    SetIsInit(true);
    m_subscription.SubscribeAndCatchUp(GetRuntime(), [this] { OnAppConfigLoaded(); });
    if (onInitDone)
    {
        onInitDone(typeid(*this));
    }
}

void GameParameters::Reset()
{
    m_subscription.Unsubscribe();
    m_appConfigLoaded = false;
    SetIsInit(false);
}

void GameParameters::OnAppConfigLoaded()
{
    IAppConfigSource* source = m_subscription.Source();
    const AppConfigData* config = source != nullptr ? source->GetAppConfigData() : nullptr;
    std::optional<GameParameterData> data;
    if (config != nullptr)
    {
        data = config->GetConfig<GameParameterData>(CONFIG_NAME);
    }
    if (data)
    {
        m_data = std::move(*data);
        Vantu::Debug::Log("GameParameterData from Vossel: " + engine::PlainJson::ToText(m_data));
    }
    else
    {
        Vantu::Debug::LogWarning("Vossel data doesn't contain GameParameterData.");
    }
    // Set after a delivery without the record too: the flag tells that a delivery was handled, not
    // that m_data came from it.
    m_appConfigLoaded = true;
}

nlohmann::json GameParameters::ConfigurableToJson() const
{
    return engine::NamedJson::ToJson(m_data);
}

} // namespace TamselMeta
