// The app-configuration step of the login, the built-in configuration and its signature, and the
// system state.
#include <algorithm>

#include <fmt/format.h>

#include "backend/AppConfigFiles.h"
#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "cloud_sdk/core/AppConfiguration.h"
#include "cloud_sdk/core/Session.h"
#include "engine/core/Ref.h"
#include "engine/io/Base64.h"
#include "engine/io/Crypto.h"
#include "framework/kernel/Debug.h"
#include "framework/save/UserPrefs.h"

namespace
{
// Names a fetch failure for the log only; every code other than the signature mismatch comes out
// as "ErrorOther".
const char* ErrorName(Zelk::AppConfiguration::ErrorCode code)
{
    return code == Zelk::AppConfiguration::ErrorCode::ErrorSignatureMismatch ? "ErrorSignatureMismatch" : "ErrorOther";
}

/// What the fetch's callbacks leave for the step that waits on them.
struct FetchOutcome
{
    // Set by both callbacks, so it ends the wait whatever the result. A failure leaves json empty,
    // and that alone tells it from a success.
    bool done = false;
    std::optional<std::string> json;
};
} // namespace

// Tries the backend first and falls back to LoadCachedAppConfigData when there is no token, when
// the fetch fails, or when the fetched text can't be parsed or stored. The fallback itself ends in
// the built-in configuration, so listeners are told in those cases too.
engine::Routine VosselServices::LoadAppConfigData()
{
    // Taken before the wait, so the fetched text goes to the folder of the user for whom the fetch
    // began.
    const std::filesystem::path folder = UserDataFolder();
    Vossel::DebugLog("Load Vossel AppConfig");
    const std::string token = m_session && m_isLoggedIn ? m_session->GetAccessToken().GetToken() : std::string();
    if (token.empty() || !m_appConfig)
    {
        LoadCachedAppConfigData();
    }
    else
    {
        // Shared with the callbacks, which capture nothing else: a late callback can still write
        // to it after this routine or the component is gone.
        auto outcome = std::make_shared<FetchOutcome>();
        const engine::Ref<VosselServices> self(this);
        m_appConfig->Fetch(
            [outcome](const std::string& json) {
                outcome->done = true;
                outcome->json = json;
            },
            [outcome](Zelk::AppConfiguration::ErrorCode code, const std::string& message) {
                outcome->done = true;
                Vossel::DebugLog(fmt::format("Failed to Fetch Kelmo AppConfig err={}. {}", ErrorName(code), message),
                                 true);
            });
        // Ends only once a callback has run; one that runs inside Fetch itself costs no frame.
        while (!outcome->done)
        {
            co_await engine::NextFrame{};
        }
        // The component may have been destroyed during the wait; from here on members are used, so
        // leave without touching them or calling listeners.
        if (!self)
        {
            co_return;
        }
        if (!outcome->json)
        {
            LoadCachedAppConfigData();
        }
        else
        {
            Vossel::DebugLog("Load Vossel AppConfig success: " + *outcome->json);
            std::string error;
            // The configuration service is checked again because it may have been replaced or
            // dropped during the wait; without it the signature is empty.
            const std::string signature = m_appConfig ? m_appConfig->GetSignature() : std::string();
            if (!SetAppConfigData(*outcome->json, signature))
            {
                error = "Couldn't deserialize appConfig.json";
            }
            else if (!folder.empty() && !AppConfigFiles::Store(folder, *outcome->json, signature, &error) &&
                     error.empty())
            {
                // Reached only when Store failed without giving a reason; a reason it gave is kept
                // for the log.
                error = "Couldn't write appConfig.json";
            }
            if (error.empty())
            {
                m_appConfigStatus = AppConfigStatus::Fetched;
            }
            else
            {
                Vantu::Debug::LogError("[LoadAppConfigData] " + error, true);
                // A failed write also lands here, although the new data is already installed: it
                // is replaced by the cached or built-in configuration, and the status becomes
                // Cached instead of Fetched.
                LoadCachedAppConfigData();
            }
        }
    }
    if (m_appConfigStatus != AppConfigStatus::None)
    {
        // Called last, when data and status already agree, so a listener can read both.
        onAppConfigFetched.Invoke();
    }
}

std::string VosselServices::Base64URLEncode(std::string_view content)
{
    std::string text = engine::Base64::Encode(engine::AsBytes(content));
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

std::string VosselServices::CalculateSignature(std::string_view contents, std::string_view secret)
{
    std::string key(secret);
    if (key.size() < 32)
    {
        // A secret of 20 characters gets 12 "=" appended; one of 32 or more is used unchanged.
        key.append(32 - key.size(), '=');
    }
    std::string message = engine::Base64::Encode(engine::AsBytes(contents));
    // For an empty text nothing is found, and npos + 1 wraps to 0, so the erase is still valid.
    message.erase(message.find_last_not_of('=') + 1);
    const auto digest = engine::HmacSha256(engine::AsBytes(key), engine::AsBytes(message));
    std::string signature = Base64URLEncode(engine::ToText(digest));
    // The 32-byte digest encodes to 44 characters with one "=" at the end, leaving a signature of
    // 43.
    signature.erase(signature.find_last_not_of('=') + 1);
    return signature;
}

std::string VosselServices::CalculateSignature(std::string_view contents)
{
    return CalculateSignature(contents, Vossel::GetVosselSecret());
}

std::filesystem::path VosselServices::UserDataFolder() const
{
    const Vantu::IO::UserPrefs* prefs = Prefs();
    return prefs != nullptr ? prefs->UserDataPath() : std::filesystem::path();
}

// Leaves an empty configuration in place rather than none, so GetAppConfigData returns non-null
// after a reset.
void VosselServices::ResetAppConfigData()
{
    if (m_appConfigData)
    {
        Vantu::Debug::Log("Reset Vossel AppConfig");
        m_appConfigData->GameConfigs.clear();
        m_appConfigData->AppConfigSignature.clear();
    }
    else
    {
        m_appConfigData.emplace();
    }
    m_appConfigStatus = AppConfigStatus::None;
}

// Parses into a local first, so the installed configuration is replaced only by a complete one; on
// failure it is emptied. The signature is stored as given, not checked, and on success the status
// is left to the caller, which knows the source.
bool VosselServices::SetAppConfigData(std::string_view json, std::string_view signature)
{
    Vantu::Debug::Log("Set Vossel AppConfig: \n" + std::string(json));
    std::string error;
    std::optional<TamselMeta::AppConfigData> data = AppConfigFiles::Parse(json, &error);
    if (!data)
    {
        Vantu::Debug::LogError("[SetAppConfigData] failed to deserialize appConfig json", true);
        Vantu::Debug::LogWarning("Failed to deserialize json: \n" + std::string(json) + "\nWith exception: \n" + error);
        ResetAppConfigData();
        return false;
    }
    data->AppConfigSignature = signature;
    m_appConfigData = std::move(*data);
    return true;
}

void VosselServices::LoadCachedAppConfigData()
{
    Vossel::DebugLog("Load local AppConfig");
    ResetAppConfigData();
    const std::filesystem::path folder = UserDataFolder();
    if (folder.empty() || !AppConfigFiles::HasConfig(folder))
    {
        UseBuiltItAppConfig();
        return;
    }
    std::string error;
    std::string signatureError;
    auto cached = AppConfigFiles::Load(folder, &error, &signatureError);
    if (!cached)
    {
        Vantu::Debug::LogError("[LoadCachedAppConfigData] " + error + "; using the built-in configuration", true);
        // This also stores the built-in configuration over the unreadable files, when the write
        // succeeds.
        UseBuiltItAppConfig();
        return;
    }
    // Trouble with the signature alone doesn't discard the text. An empty signature skips the
    // comparison, which recomputes the value from the cached text under the current app secret.
    if (!signatureError.empty())
    {
        Vantu::Debug::LogError(
            "[LoadCachedAppConfigData] cached signature unreadable, taken as none: " + signatureError, true);
    }
    else if (!cached->second.empty() && cached->second != CalculateSignature(cached->first))
    {
        // A write cut between the two files, or a damaged signature: the text goes without one.
        Vantu::Debug::LogError(
            "[LoadCachedAppConfigData] cached signature does not match the cached text, taken as none", true);
        cached->second.clear();
    }
    if (!SetAppConfigData(cached->first, cached->second))
    {
        Vantu::Debug::LogError(
            "[LoadCachedAppConfigData] Failed to deserialize cached appConfig.json; using the built-in configuration",
            true);
        UseBuiltItAppConfig();
        return;
    }
    m_appConfigStatus = AppConfigStatus::Cached;
}

TamselMeta::AppConfigData VosselServices::BuildBundledAppConfig(std::string& json) const
{
    TamselMeta::AppConfigData data;
    for (const TamselMeta::IConfigContainer* container : builtInConfigContainers)
    {
        if (container != nullptr)
        {
            // When two containers share a record name, the later one in the list wins.
            data.GameConfigs[std::string(container->ConfigRecordName())] = container->ConfigurableToJson();
        }
    }
    // The text is written before the signature is set because the signature is computed from it.
    // Callers must store exactly this text, or the comparison in LoadCachedAppConfigData will
    // fail.
    json = AppConfigFiles::Write(data);
    data.AppConfigSignature = CalculateSignature(json);
    return data;
}

void VosselServices::UseBuiltItAppConfig()
{
    std::string json;
    TamselMeta::AppConfigData data = BuildBundledAppConfig(json);
    std::string error;
    const std::filesystem::path folder = UserDataFolder();
    // Without save data there is no user folder to cache in.
    if (!folder.empty() && !AppConfigFiles::Store(folder, json, data.AppConfigSignature, &error))
    {
        // The configuration still serves this run; the next start builds it again.
        Vantu::Debug::LogError("[UseBuiltItAppConfig] " + error, true);
    }
    // Moved only after Store, which still reads the signature from data. The status is Cached even
    // when nothing was written.
    m_appConfigData = std::move(data);
    m_appConfigStatus = AppConfigStatus::Cached;
}

// The second and third digits each pack two flags, the first worth 1 and the second worth 2. A
// restorable session, logged in, no social link, Restore with Success and code 0 gives "110220",
// followed by the configuration status.
std::string VosselServices::FormatSystemState(const SystemState& state)
{
    return fmt::format("{}{}{}{}{}{}{}", state.hasRestorableSession ? 1 : 0,
                       (state.isLoggedIn ? 1 : 0) + (state.isLoginInProgress ? 2 : 0),
                       (state.isSocialConnected ? 1 : 0) + (state.isSocialUserLoggedIn ? 2 : 0),
                       static_cast<int>(state.state), static_cast<int>(state.status), state.errorCode,
                       static_cast<int>(state.appConfigStatus));
}

std::string VosselServices::GetSystemState() const
{
    // IsLoggedIn() is false while a login runs, so the second digit is then 2, never 3.
    return FormatSystemState(SystemState{.hasRestorableSession = Zelk::Session::HasRestorableSession(),
                                         .isLoggedIn = IsLoggedIn(),
                                         .isLoginInProgress = m_isLoginInProgress,
                                         .isSocialConnected = m_isFBConnected,
                                         .isSocialUserLoggedIn = m_isFBUserLoggedIn,
                                         .state = m_vosselState,
                                         .status = m_vosselErrorStatus,
                                         .errorCode = m_vosselErrorCode,
                                         .appConfigStatus = m_appConfigStatus});
}

// Replaces all three together, so the error code of an earlier step doesn't stay beside a later
// one.
void VosselServices::SetVosselState(VosselState state, VosselErrorStatus status, std::int32_t errorCode)
{
    m_vosselState = state;
    m_vosselErrorStatus = status;
    m_vosselErrorCode = errorCode;
}
