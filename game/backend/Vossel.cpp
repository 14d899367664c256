/*
 * Starts the cloud SDK and the first login, then keeps both supplied with frame updates, pause
 * changes and connectivity samples. StartVossel must come first: it builds the session parameters
 * from the credentials file, hands them to the child services and registers the per-frame update.
 * Until it succeeds, pause changes are not forwarded to the SDK. The reachability flag is shared
 * by a repeating routine and the pause and focus callbacks.
 */
#include "backend/Vossel.h"

#include "backend/VosselServices.h"
#include "cloud_sdk/core/Application.h"
#include "cloud_sdk/core/IdentitySessionParameters.h"
#include "cloud_sdk/core/RAVOVID.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/UpdateManager.h"

namespace
{
constexpr std::string_view CREDENTIALS_FILE = "secrets/vossel.json";

// Reads the file again on every call and looks up one string under the environment's object: for
// "stage", GetVosselAppID returns stage.appId. A missing file, key or member, or one of the wrong
// type, gives an empty string.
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
    // The presence check has to precede the lookup, since indexing a const JSON object with a
    // missing key is undefined.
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

Zelk::IdentitySessionParameters Vossel::CreateSessionParameters()
{
    Zelk::IdentitySessionParameters parameters;
    parameters.SetClientId(GetVosselAppID());
    parameters.SetClientSecret(GetVosselSecret());
    parameters.SetClientVersion(Vantu::BuildConfig::BuildVersion());
    parameters.SetDistributionChannel(Vantu::BuildConfig::PondrelDistributionChannel());
    parameters.SetServerUrl(Zelk::Application::ServerProduction());
    return parameters;
}

VosselServices* Vossel::Services()
{
    // Checked before Instance, which would otherwise try to make the singleton without a running
    // game.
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
    Zelk::RAVOVID::Initialize("Vantu", "Glimmerpop");
    Zelk::Application::SetRequestTimeout(REQUEST_TIMEOUT_MILLIS);
    const std::optional<Zelk::Version> version = Zelk::RAVOVID::SdkVersion();
    Vantu::Debug::Log("Vossel version: " + (version ? version->String() : std::string()));
    const Zelk::IdentitySessionParameters parameters = CreateSessionParameters();
    Vantu::Debug::Log("Vossel backend: " + parameters.ServerUrl());
    VosselServices* services = GetComponentInChildren<VosselServices>(true);
    if (services == nullptr)
    {
        Vantu::Debug::LogError("Could not find VosselServices child in Vossel transform");
        return;
    }
    // Set only once the services child is found, so after a failed start a later call tries again.
    m_started = true;
    // The login started on the next line needs these parameters in place.
    services->SetSessionParameters(parameters);
    services->StartLogin();
    StartCoroutine(ReachabilityRoutine());
    Vantu::Managers::UpdateManager::Register(Vantu::Managers::UpdateManager::UpdatePhase::Update, *this);
}

void Vossel::OnUpdate()
{
    Zelk::Application::Update();
}

void Vossel::OnApplicationPause(bool paused)
{
    if (!m_started)
    {
        return;
    }
    if (paused)
    {
        Zelk::Application::Suspend();
    }
    else
    {
        Zelk::Application::Activate();
        // Connectivity may have changed in the background; sampling now avoids relying on an old
        // value until the routine's next turn.
        SampleReachability();
    }
}

void Vossel::OnApplicationFocus(bool focused)
{
    if (focused)
    {
        SampleReachability();
    }
}

void Vossel::OnDestroy()
{
    SingletonMonoBehaviour::OnDestroy();
    // The update manager was given a reference to this object in StartVossel, which must not
    // outlive it.
    Vantu::Managers::UpdateManager::Unregister(Vantu::Managers::UpdateManager::UpdatePhase::Update, *this);
}

void Vossel::DebugLog(std::string_view message, bool isError)
{
    Vantu::Debug::LogStamped("Vossel", message, isError);
}

void Vossel::SampleReachability()
{
    m_isInternetReachable =
        GetRuntime().GetApplication().InternetReachability() != engine::NetworkReachability::NotReachable;
}

engine::Routine Vossel::ReachabilityRoutine()
{
    for (;;)
    {
        // Samples before waiting, so the first real value replaces the initial true as soon as the
        // routine runs.
        SampleReachability();
        co_await engine::WaitForSeconds{REACHABILITY_CHECK_INTERVAL};
    }
}
