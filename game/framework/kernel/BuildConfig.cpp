/*
 * Turns a JSON text resource into a typed record and answers queries about the build from it.
 * Loading is lazy: an accessor goes through Get and CurrentConfig to TryInit, which parses the
 * resource on first use and stores the record with the current run. Without a record, the
 * accessor's own fallback is returned. Parsing and printing walk the same key table, so the two
 * cannot drift apart. Load bypasses the resource by storing a ready record, which later TryInit
 * calls accept as it is.
 */
#include "framework/kernel/BuildConfig.h"

#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/io/Json.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"

namespace Vantu
{

namespace
{

// The configuration of the current run.
struct LoadedConfig
{
    // Empty until a parse succeeds or Load installs a record; a filled value takes precedence over
    // parseFailed.
    std::optional<BuildConfig::GameConfig> gameConfig;
    // A resource that failed to parse is reported once, not at every accessor call.
    bool parseFailed = false;
};

// Strict check made before get(), which throws on an incompatible type and would quietly turn true
// into 1 for an int field. The last branch treats every T other than bool and int as a string, so
// a field of a new type needs its own branch here.
template <typename T>
bool HasType(const nlohmann::json& value)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return value.is_boolean();
    }
    else if constexpr (std::is_same_v<T, int>)
    {
        // False for a number written with a fraction, so 2.0 is refused for an int field.
        return value.is_number_integer();
    }
    else
    {
        return value.is_string();
    }
}

// Leaves the field untouched unless the value fits, so the defaults of GameConfig survive each
// rejected key. A missing key is normal and stays silent; a wrong type or range is warned about,
// though the warning shows only while logging is on.
template <typename T>
void Read(const nlohmann::json& object, const char* key, T& field)
{
    const auto it = object.find(key);
    if (it == object.end())
    {
        return;
    }
    if (!HasType<T>(*it))
    {
        Debug::LogWarning(fmt::format("[BuildConfig] Ignoring \"{}\": unexpected type {}", key, it->type_name()));
        return;
    }
    if constexpr (std::is_same_v<T, int>)
    {
        // An out-of-range number is as wrong as a wrong type: keep the default.
        const auto number = it->template get<long long>();
        // The value is read wide and compared before narrowing: 3000000000 fits long long but
        // exceeds a 32-bit int, so it is refused instead of being cut to another number.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        {
            Debug::LogWarning(fmt::format("[BuildConfig] Ignoring \"{}\": out of range", key));
            return;
        }
        field = static_cast<int>(number);
    }
    else
    {
        field = it->template get<T>();
    }
}

// Config is the record, const or not, so reading and writing share one key table.
template <typename Config, typename Visitor>
void VisitFields(Config& config, Visitor&& visit)
{
    // Each key is paired with its field once, for both Parse and ToString. A field added to
    // GameConfig but not here is neither read nor printed, and its type must be one that Read can
    // handle.
    visit("cheats", config.cheats);
    visit("versionMajor", config.versionMajor);
    visit("versionMinor", config.versionMinor);
    visit("versionPatch", config.versionPatch);
    visit("svnRevision", config.svnRevision);
    visit("environment", config.environment);
    visit("provider", config.provider);
    visit("bundleIdentifier", config.bundleIdentifier);
    visit("enableAnalytics", config.enableAnalytics);
    visit("uploadAssetBundles", config.uploadAssetBundles);
    visit("hockeyAppId", config.hockeyAppId);
    visit("enableLogger", config.enableLogger);
    visit("distributionChannel", config.distributionChannel);
}

// The current run's configuration, loaded when not yet; null when there is none.
const BuildConfig::GameConfig* CurrentConfig()
{
    // Both dereferences rely on TryInit having answered true, which means the run's value exists
    // and its optional is filled. The pointer refers to storage owned by the run, so use it at
    // once and do not keep it.
    return BuildConfig::TryInit() ? &*SingletonRegistry::FindCurrentValue<LoadedConfig>()->gameConfig : nullptr;
}

// The getter runs only with a record present. The fallback covers a missing record, not a missing
// key, which has already taken its GameConfig default during parsing.
template <typename T, typename Getter>
T Get(T fallback, Getter&& getter)
{
    const BuildConfig::GameConfig* config = CurrentConfig();
    return config != nullptr ? getter(*config) : fallback;
}

} // namespace

std::optional<BuildConfig::GameConfig> BuildConfig::GameConfig::Parse(std::string_view text)
{
    // Malformed text becomes a JSON null, so it fails the object check below together with valid
    // non-objects such as [1, 2].
    const nlohmann::json json = engine::Json::Parse(text).value_or(nlohmann::json());
    if (!json.is_object())
    {
        // Forced, because the logging switch starts off and an ordinary error would be lost while
        // the configuration is still being loaded.
        Debug::LogError("[BuildConfig] The build configuration is not a JSON object", true);
        return std::nullopt;
    }
    GameConfig config;
    VisitFields(config, [&json](const char* key, auto& field) { Read(json, key, field); });
    return config;
}

std::string BuildConfig::GameConfig::ToString() const
{
    // Starts as an object rather than null; the library's default object type keeps keys sorted,
    // so the output is alphabetical, not in table order.
    nlohmann::json json = nlohmann::json::object();
    VisitFields(*this, [&json](const char* key, const auto& field) { json[key] = field; });
    return json.dump();
}

bool BuildConfig::TryInit()
{
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr)
    {
        return false;
    }
    LoadedConfig& loaded = SingletonRegistry::Of(*runtime).Value<LoadedConfig>();
    // Tested before parseFailed, so a record installed by Load after a failed parse is still used.
    if (loaded.gameConfig)
    {
        return true;
    }
    if (loaded.parseFailed)
    {
        return false;
    }
    const std::optional<std::string> text = runtime->GetResources().LoadText(CONFIG_FILE);
    // Nothing is stored here, which is what lets a later call look for the resource again.
    if (!text)
    {
        return false;
    }
    loaded.gameConfig = GameConfig::Parse(*text);
    // Remembers the failure so that the next call stops above, without parsing and logging again.
    loaded.parseFailed = !loaded.gameConfig;
    return loaded.gameConfig.has_value();
}

void BuildConfig::Load(const GameConfig& config)
{
    if (LoadedConfig* loaded = SingletonRegistry::CurrentValue<LoadedConfig>())
    {
        loaded->gameConfig = config;
    }
}

bool BuildConfig::Cheats()
{
    return Get(false, [](const GameConfig& c) { return c.cheats; });
}

std::string BuildConfig::BuildVersion()
{
    return Get(std::string("0.0.0"), [](const GameConfig& c) {
        // Versions 1, 4 and 2 give "1.4.2".
        return fmt::format("{0}.{1}.{2}", c.versionMajor, c.versionMinor, c.versionPatch);
    });
}

std::string BuildConfig::SvnRevision()
{
    return Get(std::string("0"), [](const GameConfig& c) { return c.svnRevision; });
}

std::string BuildConfig::Environment()
{
    return Get(std::string("local"), [](const GameConfig& c) { return c.environment; });
}

std::string BuildConfig::PaymentProvider()
{
    return Get(std::string("Simulator"), [](const GameConfig& c) { return c.provider; });
}

std::string BuildConfig::BundleIdentifier()
{
    return Get(std::string("com.vantu.sovra"), [](const GameConfig& c) { return c.bundleIdentifier; });
}

bool BuildConfig::EnableAnalytics()
{
    return Get(false, [](const GameConfig& c) { return c.enableAnalytics; });
}

bool BuildConfig::IsUploadAssetBundles()
{
    return Get(false, [](const GameConfig& c) { return c.uploadAssetBundles; });
}

std::string BuildConfig::HockeyAppID()
{
    return Get(std::string(), [](const GameConfig& c) { return c.hockeyAppId; });
}

bool BuildConfig::EnableLogger()
{
    return Get(false, [](const GameConfig& c) { return c.enableLogger; });
}

std::string BuildConfig::PondrelDistributionChannel()
{
    return Get(std::string(), [](const GameConfig& c) { return c.distributionChannel; });
}

std::string BuildConfig::PondrelBackend()
{
    return "production";
}

void BuildConfig::PrintConfig()
{
    // May itself trigger the first load, so printing early also shows the resource's values.
    const GameConfig* config = CurrentConfig();
    Debug::Log("[BuildConfig] Print\n" + (config != nullptr ? config->ToString() : std::string("NULL")));
}

void BuildConfig::PrintConfig(std::string_view configText)
{
    Debug::Log(fmt::format("[BuildConfig] Loaded TextAsset \n{}", configText));
}

} // namespace Vantu
