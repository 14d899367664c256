#include "backend/VosselServices.h"

#include "backend/Vossel.h"

void VosselServices::Login()
{
    if (m_isLoginInProgress)
        return;
    m_isLoginInProgress = true;
    if (!StartCoroutine(LoginRoutine()))
        m_isLoginInProgress = false;
}

void VosselServices::RetryLogin(bool force)
{
    if (force)
        m_isLoggedIn = false;
    if (IsLoggedIn() || m_isLoginInProgress)
        return;
    Vossel::DebugLog("RetryLogin");
    Login();
}

engine::Routine VosselServices::LoginRoutine()
{
    // An attempt spans at least one frame, as a real one does, so listeners never see it end
    // inside the call that started it.
    co_await engine::NextFrame{};
    m_isLoggedIn = false;
    m_isLoginInProgress = false;
    Vossel::DebugLog("Login ended: not logged in, no app configuration");
    onLogin.Invoke();
}
