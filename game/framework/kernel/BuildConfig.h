#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vantu
{

/// The build's static description (version, environment, provider, package id, switches), read
/// once per run from the built-in text resource "gameConfig" and kept by the run; every accessor
/// has a fallback for a build without the resource and for code running outside a run.
class BuildConfig
{
public:
    static constexpr std::string_view CONFIG_FILE = "gameConfig";

    /// The JSON object of the resource; keys missing from it keep these defaults.
    struct GameConfig
    {
        bool cheats = false;
        int versionMajor = 0;
        int versionMinor = 0;
        int versionPatch = 0;
        std::string svnRevision = "0";
        std::string environment = "local";
        std::string provider = "Simulator";
        std::string bundleIdentifier = "com.vantu.sovra";
        bool enableAnalytics = false;
        bool uploadAssetBundles = false;
        std::string hockeyAppId;
        bool enableLogger = false;
        std::string distributionChannel = "Vantu";

        /// Parses the resource text. Malformed JSON (or not an object) logs an error and answers
        /// nothing; a key of the wrong type logs a warning and keeps its default.
        static std::optional<GameConfig> Parse(std::string_view text);
        /// The configuration as a JSON text, for diagnostics.
        std::string ToString() const;
    };

    /// Loads the current run's configuration when not loaded yet; answers whether it is loaded.
    /// A missing resource is not remembered, so the next call tries again; a malformed one is
    /// reported once and then counts as missing. False without a running game.
    static bool TryInit();
    /// Installs an already parsed configuration for the rest of the current run (the boot path
    /// and tests); ignored without a running game.
    static void Load(const GameConfig& config);

    static bool Cheats();
    /// "major.minor.patch", or "0.0.0" without the resource.
    static std::string BuildVersion();
    static std::string SvnRevision();
    static std::string Environment();
    static std::string PaymentProvider();
    static std::string BundleIdentifier();
    static bool EnableAnalytics();
    static bool IsUploadAssetBundles();
    static std::string HockeyAppID();
    static bool EnableLogger();
    /// The resource's channel, or "" without the resource (a resource without the key gives
    /// "Vantu").
    static std::string PondrelDistributionChannel();
    /// Always "production".
    static std::string PondrelBackend();

    /// Logs the loaded configuration, or "NULL" when there is none.
    static void PrintConfig();
    /// Logs a resource text as read.
    static void PrintConfig(std::string_view configText);
};

} // namespace Vantu
