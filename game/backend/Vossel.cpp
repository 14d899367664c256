#include "backend/Vossel.h"

#include <fmt/format.h>

#include "backend/VosselServices.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"

VosselServices* Vossel::Services()
{
    if (engine::Runtime::Current() == nullptr)
    {
        return nullptr;
    }
    Vossel* vossel = Instance();
    return vossel != nullptr ? vossel->GetComponentInChildren<VosselServices>(true) : nullptr;
}

void Vossel::StartVossel()
{
    if (m_started)
    {
        return;
    }
    VosselServices* services = GetComponentInChildren<VosselServices>(true);
    if (services == nullptr)
    {
        DebugLog("No VosselServices child: the backend client stays stopped", true);
        return;
    }
    m_started = true;
    DebugLog(fmt::format("Start: environment {}, version {}, channel {}; no backend platform in this build",
                         Vantu::BuildConfig::Environment(), Vantu::BuildConfig::BuildVersion(),
                         Vantu::BuildConfig::PondrelDistributionChannel()));
    services->Login();
    StartCoroutine(ReachabilityRoutine());
}

void Vossel::DebugLog(std::string_view message, bool isError)
{
    Vantu::Debug::LogStamped("Vossel", message, isError);
}

engine::Routine Vossel::ReachabilityRoutine()
{
    for (;;)
    {
        m_isInternetReachable =
            GetRuntime().GetApplication().InternetReachability() != engine::NetworkReachability::NotReachable;
        co_await engine::WaitForSecondsRealtime{REACHABILITY_CHECK_INTERVAL};
    }
}
