#include "backend/VosselServices.h"

#include "backend/Vossel.h"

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
    // Without a backend the configuration comes from the assets, as a cached one would.
    DeliverAppConfig(MakeConfigFromAssets(), AppConfigStatus::Cached);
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
