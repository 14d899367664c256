#include "backend/Vossel.h"

#include <fmt/format.h>

#include "backend/VosselServices.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"

namespace
{
constexpr std::string_view CREDENTIALS_FILE = "secrets/vossel.json";

std::string Credential(const char* member)
{
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr)
    {
        return {};
    }
    const std::string environment = Vantu::BuildConfig::Environment();
    const char* key = environment == "prod" ? "prod" : environment == "stage" ? "stage" : "dev";
    const std::optional<std::string> text =
        engine::File::ReadAllText(std::filesystem::path(runtime->GetApplication().DataPath()) / CREDENTIALS_FILE);
    const std::optional<nlohmann::json> json = text ? engine::Json::Parse(*text) : std::nullopt;
    if (!json || !json->is_object() || !json->contains(key) || !(*json)[key].is_object())
    {
        return {};
    }
    const nlohmann::json& entry = (*json)[key];
    return entry.contains(member) && entry[member].is_string() ? entry[member].get<std::string>() : std::string();
}
} // namespace

std::string Vossel::GetVosselAppID()
{
    return Credential("appId");
}

std::string Vossel::GetVosselSecret()
{
    return Credential("appSecret");
}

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
