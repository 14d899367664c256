/*
 * Loads the configured string tables into a map by locale id, makes one of them active and answers
 * key lookups from it. Init registers the instance, fills the map, detects the locale and
 * activates it, in that order. Detection goes from the device source through LocaleIdFor to a
 * check against the loaded tables. The current locale may name one without a table, while the
 * active id then falls back to English. Setting the active table raises the change event, on which
 * labels look their keys up again.
 */
#include "framework/ui/localisation/Localizer.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"

namespace Vantu::UI
{

namespace
{

// "de_DE.UTF-8" -> {de, DE}; "C", "POSIX" and empty values carry no language.
std::optional<Localizer::Locale> EnvironmentLocale()
{
    // The first variable that is set and not empty decides: LC_ALL=C ends the search with no
    // locale even if LANG names one.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
        {
            continue;
        }
        std::string text = value;
        // Encoding and modifier are cut before the comparison, so "C.UTF-8" is recognised as "C"
        // and "de_DE@euro" becomes "de_DE".
        text = text.substr(0, text.find_first_of(".@"));
        if (text == "C" || text == "POSIX")
        {
            return std::nullopt;
        }
        const std::size_t separator = text.find_first_of("_-");
        Localizer::Locale locale;
        locale.languageCode = text.substr(0, separator);
        // A bare "de" gets an empty country here; otherwise the struct's default "EN" would remain
        // and give "de-EN".
        locale.localeCode = separator == std::string::npos ? std::string() : text.substr(separator + 1);
        return locale;
    }
    return std::nullopt;
}

} // namespace

Localizer::Localizer()
    : deviceLocaleSource(EnvironmentLocale),
      m_latinSpainVariants{"419", "AR", "BO", "CL", "CO", "CP", "CR", "DO", "EC", "SV", "GT",
                           "HN",  "MX", "NI", "PA", "PY", "PE", "PR", "UY", "VE", "US"}
{}

Localizer* Localizer::Instance()
{
    SingletonRegistry* registry = SingletonRegistry::Current();
    return registry != nullptr ? registry->Find<Localizer>() : nullptr;
}

void Localizer::OnDestroy()
{
    // Another localiser may have registered since, so the entry is dropped only while it still
    // points to this one.
    SingletonRegistry& registry = SingletonRegistry::Of(GetRuntime());
    if (registry.Find<Localizer>() == this)
    {
        registry.Forget<Localizer>();
    }
}

std::shared_ptr<engine::Font> Localizer::GetDefaultFont()
{
    const Localizer* instance = Instance();
    return instance != nullptr ? instance->m_defaultFont : nullptr;
}

// Arguments are inserted one after the other, so a later one also replaces its placeholder inside
// an earlier value: "{a}-{b}" with a = "{b}" and b = "x" becomes "{b}-{b}", then "x-x". Within one
// argument the search resumes behind the inserted value, so a value containing its own placeholder
// cannot loop forever.
std::string Localizer::LocaleParameters::InsertArguments(const LocalizationArguments& args) const
{
    std::string text = translation;
    for (const auto& [name, value] : args)
    {
        const std::string placeholder = "{" + name + "}";
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
        {
            text.replace(at, placeholder.size(), value);
        }
    }
    return text;
}

void Localizer::Init(AssetBundleManager& assetBundleManager)
{
    // Registration comes before activation because labels answer the change event through the
    // static lookups, which find the localiser in the registry.
    SingletonRegistry::Of(GetRuntime()).Register<Localizer>(this);
    m_assetBundleManager = &assetBundleManager;
    m_loadedLocalizations.clear();
    for (const LocalizationData& entry : m_localizations)
    {
        if (std::optional<LoadedLocalization> loaded = LoadEntry(entry, assetBundleManager))
        {
            // The id is copied out first, since the same call moves the whole entry into the map.
            // When two entries share an id, the later one that loads wins.
            std::string id = loaded->localeId;
            m_loadedLocalizations.insert_or_assign(std::move(id), std::move(*loaded));
        }
    }
    if (FindLoaded(ENGLISH_LOCALE_ID) == nullptr)
    {
        Debug::LogWarning("[Localizer] No English localization found");
    }
    m_currentLocale = DetectLocale();
    SetActiveLocalization(m_currentLocale);
}

// The source is chosen per bundle, not per table: once the bundle loads, the text is read from it
// by locale id, and the built-in resource is not tried if that fails. The parameter table is read
// from the resources in both cases.
std::optional<Localizer::LoadedLocalization> Localizer::LoadEntry(const LocalizationData& entry,
                                                                  AssetBundleManager& manager)
{
    const std::string localeId = entry.locale.ToString();
    std::optional<std::string> text;
    std::string error;
    if (LoadedAssetBundle* bundle = manager.LoadAssetBundle(BUNDLE_NAME))
    {
        text = bundle->assetBundle->LoadText(localeId, &error);
    }
    else
    {
        text = GetRuntime().GetResources().LoadText(entry.localizationFile);
    }
    // A table missing from its source is refused like a malformed one, so the locale falls back.
    std::unique_ptr<Localization> table = text ? Localization::FromJson(*text, &error) : nullptr;
    if (table == nullptr)
    {
        Debug::LogError(fmt::format("Failed to load localization: {0}\n{1}", entry.localizationFile,
                                    text ? error : "no table for " + localeId));
        return std::nullopt;
    }
    LoadedLocalization loaded{localeId, std::move(table), nullptr};
    if (!entry.localizationMetaFile.empty())
    {
        std::optional<std::string> metaText = GetRuntime().GetResources().LoadText(entry.localizationMetaFile);
        // A failed parameter table costs only the parameters: the locale is still returned, and
        // Lookup gives its texts the defaults.
        loaded.localizationMeta = metaText ? LocalizationMeta::FromJson(*metaText, &error) : nullptr;
        if (loaded.localizationMeta == nullptr)
        {
            Debug::LogError(fmt::format("Failed to load localization meta: {0}\n{1}", entry.localizationMetaFile,
                                        metaText ? error : "missing"));
        }
    }
    return loaded;
}

// The result points into the map, so it must not be kept across Init, which clears the map.
const Localizer::LoadedLocalization* Localizer::FindLoaded(const std::string& localeId) const
{
    auto found = m_loadedLocalizations.find(localeId);
    return found == m_loadedLocalizations.end() ? nullptr : &found->second;
}

std::string Localizer::ActiveLocaleId() const
{
    return m_hasActive ? m_activeLocaleId : std::string();
}

// Without a table for the id, English is used; without English either, m_hasActive turns false and
// lookups give empty texts. The event is raised in every case, even when the id stays the same,
// because the table behind it may have been replaced.
void Localizer::SetActiveLocalization(const std::string& localeId)
{
    const bool loaded = FindLoaded(localeId) != nullptr;
    m_activeLocaleId = loaded ? localeId : ENGLISH_LOCALE_ID;
    m_hasActive = loaded || FindLoaded(ENGLISH_LOCALE_ID) != nullptr;
    m_onLocalizationChanged.Invoke();
}

// For most languages the country is ignored, so de with AT still gives "de-DE". It matters for es,
// pt and zh: es with MX gives "es-419" if the list is passed and "es-ES" if it is null, and pt
// with PT gives "en-EN".
std::string Localizer::LocaleIdFor(const std::optional<Locale>& device,
                                   const std::vector<std::string>* latinSpainVariants)
{
    if (!device || device->languageCode.empty())
    {
        return ENGLISH_LOCALE_ID;
    }
    const std::string& language = device->languageCode;
    const std::string& country = device->localeCode;
    static const std::map<std::string, std::string, std::less<>> fixed = {
        {"en", "en-EN"}, {"fr", "fr-FR"}, {"it", "it-IT"}, {"de", "de-DE"}, {"pl", "pl-PL"},
        {"ru", "ru-RU"}, {"tr", "tr-TR"}, {"ja", "ja-JP"}, {"ko", "ko-KR"}, {"fi", "fi-FI"},
    };
    if (auto found = fixed.find(language); found != fixed.end())
    {
        return found->second;
    }
    if (language == "es")
    {
        const bool latin = latinSpainVariants != nullptr &&
                           std::ranges::find(*latinSpainVariants, country) != latinSpainVariants->end();
        return latin ? "es-419" : "es-ES";
    }
    if (language == "pt")
    {
        return country == "BR" ? "pt-BR" : ENGLISH_LOCALE_ID;
    }
    if (language == "zh")
    {
        // The country is passed through unchecked, so the result may name no table; DetectLocale
        // then switches to English.
        return device->ToString();
    }
    return ENGLISH_LOCALE_ID;
}

std::string Localizer::DetectUnlocalizedLocale(const std::vector<std::string>* latinSpainVariants)
{
    std::optional<Locale> device = deviceLocaleSource ? deviceLocaleSource() : std::nullopt;
    if (device)
    {
        Debug::Log("Found locale " + device->ToString());
    }
    return LocaleIdFor(device, latinSpainVariants);
}

std::string Localizer::DetectLocale()
{
    // Spanish players get "es-ES" everywhere: the game ships no "es-419" table.
    std::string id = DetectUnlocalizedLocale(nullptr);
    if (FindLoaded(id) == nullptr)
    {
        Debug::Log("No localization for " + id + ", switching to en-EN");
        id = ENGLISH_LOCALE_ID;
    }
    Debug::Log("[Localizer] Using locale " + id);
    return id;
}

// Detection runs afresh, so a locale chosen through NextLocale is replaced by the device's.
void Localizer::RefreshLocalization()
{
    Debug::Log("Relocalize all texts");
    m_currentLocale = DetectLocale();
    SetActiveLocalization(m_currentLocale);
}

void Localizer::NextLocale()
{
    if (m_gameLocales.empty())
    {
        return;
    }
    // The index advances before it is read: with three game locales, the first call from index 0
    // picks entry 1, then come 2 and 0.
    m_currentGameLocale = (m_currentGameLocale + 1) % static_cast<int>(m_gameLocales.size());
    const std::string& id = m_gameLocales[static_cast<std::size_t>(m_currentGameLocale)];
    Debug::Log("Relocalize all texts: " + id);
    // The requested id is kept even when English is activated in its place, so
    // LoadExternalLocalization can activate a table that arrives for it later.
    m_currentLocale = id;
    SetActiveLocalization(id);
}

void Localizer::LoadExternalLocalization(const std::string& localeId, const std::string& filePath)
{
    Debug::Log("Loading external localization: " + localeId);
    std::string error;
    std::optional<std::string> text = engine::File::ReadAllText(filePath, &error);
    std::unique_ptr<Localization> table = text ? Localization::FromJson(*text, &error) : nullptr;
    if (table == nullptr)
    {
        Debug::LogError(fmt::format("Failed to load external localization: {0}\n{1}", filePath, error));
        return;
    }
    // The new entry replaces a loaded one whole, including its parameter table, so its texts use
    // default parameters.
    m_loadedLocalizations.insert_or_assign(localeId, LoadedLocalization{localeId, std::move(table), nullptr});
    if (localeId == m_currentLocale)
    {
        SetActiveLocalization(localeId);
    }
}

std::optional<Localizer::LocaleParameters> Localizer::Lookup(const LoadedLocalization& table, const std::string& key)
{
    const std::string* text = table.localization->GetString(key);
    // An empty text counts as missing, which lets Resolve fall back to English for untranslated
    // entries.
    if (text == nullptr || text->empty())
    {
        return std::nullopt;
    }
    LocaleParameters result{*text, LocalizationMeta::Parameters::Default()};
    if (table.localizationMeta != nullptr)
    {
        result.parameters = table.localizationMeta->GetStringParameters(key);
    }
    return result;
}

// English is tried only when another table is active, so a key missing from an active English
// table is logged once, and one missing from both tables twice. The parameters come from the same
// table as the text.
Localizer::LocaleParameters Localizer::Resolve(const std::string& key) const
{
    const LoadedLocalization* active = m_hasActive ? FindLoaded(m_activeLocaleId) : nullptr;
    if (active == nullptr)
    {
        return {};
    }
    if (std::optional<LocaleParameters> found = Lookup(*active, key))
    {
        return *found;
    }
    Debug::LogWarning("LOCALIZATION KEY MISSING OR EMPTY: " + key);
    const LoadedLocalization* english = FindLoaded(ENGLISH_LOCALE_ID);
    if (active->localeId == ENGLISH_LOCALE_ID || english == nullptr)
    {
        return {};
    }
    if (std::optional<LocaleParameters> found = Lookup(*english, key))
    {
        return *found;
    }
    Debug::LogWarning("LOCALIZATION KEY MISSING OR EMPTY: " + key);
    return {};
}

Localizer::LocaleParameters Localizer::GetLocalization(const std::string& key)
{
    const Localizer* instance = Instance();
    return instance != nullptr ? instance->Resolve(key) : LocaleParameters{};
}

std::string Localizer::Localize(const std::string& key)
{
    return GetLocalization(key).translation;
}

std::string Localizer::Localize(const std::string& key, const LocalizationArguments& args)
{
    return GetLocalization(key).InsertArguments(args);
}

// No English fallback is applied here, so a key can answer false although GetLocalization still
// finds a text for it.
bool Localizer::HasLocalization(const std::string& key)
{
    const Localizer* instance = Instance();
    if (instance == nullptr || !instance->m_hasActive)
    {
        return false;
    }
    const LoadedLocalization* active = instance->FindLoaded(instance->m_activeLocaleId);
    return active != nullptr && Lookup(*active, key).has_value();
}

} // namespace Vantu::UI
