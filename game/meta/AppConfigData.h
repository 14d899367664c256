#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/InterfaceRef.h"
#include "engine/io/JsonCodec.h"
#include "engine/ui/UIEvent.h"
#include "framework/kernel/SingletonRegistry.h"

namespace TamselMeta
{

/// One app configuration: its records by name ("RewardConfigData", "GameParameterData", ...),
/// each possibly missing, in the JSON library's form.
struct AppConfigData
{
    std::map<std::string, nlohmann::json> GameConfigs;
    std::string sovraPeakGroup;
    /// The signature stamped on the operations accepted while this configuration is in force.
    std::string AppConfigSignature;

    /// The named record read with the JSON library; nothing when missing or unreadable.
    template <class T>
    std::optional<T> GetConfig(std::string_view name) const
    {
        const auto found = GameConfigs.find(std::string(name));
        if (found == GameConfigs.end())
        {
            return std::nullopt;
        }
        return engine::NamedJson::FromJson<T>(found->second);
    }
};

/// Where the meta managers take their configuration records from: game/backend implements it
/// (VosselServices) and content registers its provider.
class IAppConfigSource
{
public:
    virtual ~IAppConfigSource() = default;

    /// Raised after each login's configuration step whenever a configuration is present.
    engine::UIEvent<> onAppConfigFetched;

    /// The current configuration; null when none is present.
    virtual const AppConfigData* GetAppConfigData() const = 0;
    /// True when the current configuration was fetched from the backend in this run.
    virtual bool IsAppConfigFetched() const = 0;

    /// The run's source; null in a run without a backend client.
    static IAppConfigSource* Of(engine::Runtime& runtime)
    {
        return Vantu::SingletonRegistry::Of(runtime).Resolve<IAppConfigSource>();
    }
};

/// One manager's listening to the configuration deliveries, ended by Unsubscribe or destruction.
class AppConfigSubscription
{
public:
    AppConfigSubscription() = default;
    AppConfigSubscription(const AppConfigSubscription&) = delete;
    AppConfigSubscription& operator=(const AppConfigSubscription&) = delete;
    ~AppConfigSubscription() { Unsubscribe(); }

    /// Listens to the run's source (ending an earlier listening); answers the source, or null
    /// when the run has none.
    IAppConfigSource* Subscribe(engine::Runtime& runtime, std::function<void()> onDelivery);
    /// Subscribe, and a delivery at once when the source has fetched its configuration already.
    void SubscribeAndCatchUp(engine::Runtime& runtime, const std::function<void()>& onDelivery);
    /// Stops listening; nothing happens when the source is gone.
    void Unsubscribe();
    /// The source listened to, or null.
    IAppConfigSource* Source() const { return m_source.Get(); }

private:
    engine::InterfaceRef<IAppConfigSource> m_source;
    int m_handle = 0;
};

/// An asset holding one configuration record: what a built-in configuration is made from.
class IConfigContainer
{
public:
    virtual ~IConfigContainer() = default;
    /// The record's name inside "GameConfigs".
    virtual std::string_view ConfigRecordName() const = 0;
    /// The record in the JSON library's form.
    virtual nlohmann::json ConfigurableToJson() const = 0;
};

} // namespace TamselMeta
