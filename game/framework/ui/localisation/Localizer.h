#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Font.h"
#include "engine/ui/UIEvent.h"
#include "framework/assets/IAssetHandler.h"
#include "framework/ui/localisation/Localization.h"

namespace Vantu::UI
{

/// Named arguments of a text, in the order they are inserted.
using LocalizationArguments = std::vector<std::pair<std::string, std::string>>;

/// The game's texts: it loads every configured locale's table (from the "localization" bundle, else
/// the built-in resource), detects the device locale, and resolves '/'-separated keys in the active
/// table with English ("en-EN") as the fallback. Labels relocalise on OnLocalizationChanged.
class Localizer : public engine::Asset, public IAssetHandler
{
public:
    static constexpr const char* ENGLISH_LOCALE_ID = "en-EN";
    static constexpr const char* BUNDLE_NAME = "localization";

    struct Locale
    {
        std::string languageCode = "en";
        std::string localeCode = "EN";
        /// Language and country joined by '-', e.g. "de-DE".
        std::string ToString() const { return languageCode + "-" + localeCode; }
    };

    /// What a key resolves to: the text and its display parameters.
    struct LocaleParameters
    {
        std::string translation;
        LocalizationMeta::Parameters parameters;
        /// The translation with every "{name}" replaced by its value, arguments in order.
        std::string InsertArguments(const LocalizationArguments& args) const;
    };

    /// One shipped locale: its table's built-in resource name and, optionally, its parameter table's.
    struct LocalizationData
    {
        Locale locale;
        std::string localizationFile;
        std::string localizationMetaFile;
    };

    struct LoadedLocalization
    {
        std::string localeId;
        std::unique_ptr<Localization> localization;
        std::unique_ptr<LocalizationMeta> localizationMeta;
    };

    /// Reads the device's language and country; null when it has none (answered as "en-EN").
    using DeviceLocaleSource = std::function<std::optional<Locale>()>;

    // Configuration, set by the content wiring.
    std::vector<LocalizationData> m_localizations;
    std::vector<std::string> m_gameLocales;
    std::shared_ptr<engine::Font> m_defaultFont;
    /// Where the device locale comes from; by default the environment (LC_ALL, LC_MESSAGES, LANG).
    DeviceLocaleSource deviceLocaleSource;

    Localizer();

    /// The run's localiser: the last one initialised, until it is destroyed; null before.
    static Localizer* Instance();
    static bool HasInstance() { return Instance() != nullptr; }
    static std::shared_ptr<engine::Font> GetDefaultFont();

    /// Loads every table, detects the locale and activates it; every call repeats all of it.
    void Init(AssetBundleManager& assetBundleManager) override;

    /// The key's text and parameters: active table, then English, then the empty text.
    static LocaleParameters GetLocalization(const std::string& key);
    static std::string Localize(const std::string& key);
    static std::string Localize(const std::string& key, const LocalizationArguments& args);
    /// Whether the active table itself has a non-empty text at the key.
    static bool HasLocalization(const std::string& key);

    /// Activates the loaded table of that id (English when there is none) and raises the change.
    void SetActiveLocalization(const std::string& localeId);
    /// The locale id to use: the device's, or "en-EN" when no table is loaded for it.
    std::string DetectLocale();
    /// The device's locale id before checking for a table.
    std::string DetectUnlocalizedLocale(const std::vector<std::string>* latinSpainVariants);
    /// The locale id for a device locale (null: a device without one).
    static std::string LocaleIdFor(const std::optional<Locale>& device,
                                   const std::vector<std::string>* latinSpainVariants);
    void RefreshLocalization();
    /// Makes the next game locale current and active.
    void NextLocale();
    /// Installs a table read from a file under localeId; failures are logged and change nothing.
    void LoadExternalLocalization(const std::string& localeId, const std::string& filePath);

    const std::string& CurrentLocale() const { return m_currentLocale; }
    const std::vector<std::string>& Locales() const { return m_gameLocales; }
    /// The id of the active table, or empty when none is active.
    std::string ActiveLocaleId() const;
    const std::vector<std::string>& LatinSpainVariants() const { return m_latinSpainVariants; }
    /// Raised whenever the active table is set.
    engine::UIEvent<>& OnLocalizationChanged() { return m_onLocalizationChanged; }

    void OnDestroy() override;

private:
    std::optional<LoadedLocalization> LoadEntry(const LocalizationData& entry, AssetBundleManager& manager);
    LocaleParameters Resolve(const std::string& key) const;
    static std::optional<LocaleParameters> Lookup(const LoadedLocalization& table, const std::string& key);
    const LoadedLocalization* FindLoaded(const std::string& localeId) const;

    AssetBundleManager* m_assetBundleManager = nullptr;
    std::map<std::string, LoadedLocalization> m_loadedLocalizations;
    std::string m_activeLocaleId;
    bool m_hasActive = false;
    std::vector<std::string> m_latinSpainVariants;
    std::string m_currentLocale;
    int m_currentGameLocale = 0;
    engine::UIEvent<> m_onLocalizationChanged;
};

} // namespace Vantu::UI
