#include "backend/VosselServices.h"

#include <algorithm>

#include "backend/AppConfigFiles.h"
#include "backend/Vossel.h"
#include "engine/io/Base64.h"
#include "engine/io/Crypto.h"
#include "framework/kernel/Debug.h"
#include "framework/save/UserPrefs.h"

void VosselServices::StartClient()
{
    if (Vossel* client = GetComponentInParent<Vossel>())
    {
        client->StartVossel();
    }
    else
    {
        Vossel::DebugLog("No Vossel parent: the backend client stays stopped", true);
    }
}

void VosselServices::Login()
{
    if (m_isLoginInProgress)
    {
        return;
    }
    m_isLoginInProgress = true;
    if (!StartCoroutine(LoginRoutine()))
    {
        m_isLoginInProgress = false;
    }
}

void VosselServices::RetryLogin(bool force)
{
    if (force)
    {
        m_isLoggedIn = false;
    }
    if (IsLoggedIn() || m_isLoginInProgress)
    {
        return;
    }
    Vossel::DebugLog("RetryLogin");
    Login();
}

void VosselServices::EndLoginAttempt(bool loggedIn)
{
    m_isLoggedIn = loggedIn;
    m_isLoginInProgress = false;
    if (IsLoggedIn())
    {
        onLoggedIn.Invoke(Vantu::LoginNotice{GetAccountId(), GetCustomerId()});
    }
    // Without a session there is no fetch: the cached configuration, else the built-in one.
    LoadCachedAppConfigData();
    if (m_appConfigStatus != AppConfigStatus::None)
    {
        onAppConfigFetched.Invoke();
    }
    onLogin.Invoke();
}

void VosselServices::DeliverAppConfig(TamselMeta::AppConfigData data, AppConfigStatus status)
{
    m_appConfigData = std::move(data);
    m_appConfigStatus = status;
    onAppConfigFetched.Invoke();
}

TamselMeta::AppConfigData VosselServices::MakeConfigFromAssets() const
{
    TamselMeta::AppConfigData data;
    for (const TamselMeta::IConfigContainer* container : builtInConfigContainers)
    {
        if (container != nullptr)
        {
            data.GameConfigs[std::string(container->ConfigRecordName())] = container->ConfigurableToJson();
        }
    }
    return data;
}

engine::Routine VosselServices::LoginRoutine()
{
    // An attempt spans at least one frame, as a real one does, so listeners never see it end
    // inside the call that started it.
    co_await engine::NextFrame{};
    Vossel::DebugLog("Login ended: not logged in, configuration from the assets");
    EndLoginAttempt(false);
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
        key.append(32 - key.size(), '=');
    }
    std::string message = engine::Base64::Encode(engine::AsBytes(contents));
    message.erase(message.find_last_not_of('=') + 1);
    const auto digest = engine::HmacSha256(engine::AsBytes(key), engine::AsBytes(message));
    std::string signature = Base64URLEncode(engine::ToText(digest));
    signature.erase(signature.find_last_not_of('=') + 1);
    return signature;
}

std::string VosselServices::CalculateSignature(std::string_view contents)
{
    return CalculateSignature(contents, Vossel::GetVosselSecret());
}

std::filesystem::path VosselServices::UserDataFolder() const
{
    const auto* prefs = GetRuntime().GetAssets().Find<Vantu::IO::UserPrefs>("UserPrefs");
    return prefs != nullptr ? prefs->UserDataPath() : std::filesystem::path();
}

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
    if (!AppConfigFiles::HasConfig(folder))
    {
        UseBuiltItAppConfig();
        return;
    }
    std::string error;
    const auto cached = AppConfigFiles::Load(folder, &error);
    if (!cached)
    {
        Vantu::Debug::LogError("[LoadCachedAppConfigData] " + error, true);
        return;
    }
    if (!SetAppConfigData(cached->first, cached->second))
    {
        Vantu::Debug::LogError("[LoadCachedAppConfigData] Failed to deserialize cached appConfig.json", true);
        return;
    }
    m_appConfigStatus = AppConfigStatus::Cached;
}

void VosselServices::UseBuiltItAppConfig()
{
    TamselMeta::AppConfigData data = MakeConfigFromAssets();
    const std::string json = AppConfigFiles::Write(data);
    data.AppConfigSignature = CalculateSignature(json);
    std::string error;
    if (!AppConfigFiles::Store(UserDataFolder(), json, data.AppConfigSignature, &error))
    {
        // The configuration still serves this run; the next start builds it again.
        Vantu::Debug::LogError("[UseBuiltItAppConfig] " + error, true);
    }
    m_appConfigData = std::move(data);
    m_appConfigStatus = AppConfigStatus::Cached;
}
