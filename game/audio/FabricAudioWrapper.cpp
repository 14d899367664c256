/*
 * Routes audio requests either to a script's mapped action or to the middleware. Posts, delayed or
 * not, end in ProcessEvent, which tries the script table first. Music and ambience each remember
 * one current event name, and the stop, pause and switch calls act on that name, on this wrapper's
 * own object. Posts, presets, music and ambience are ignored before OnAwake has finished and after
 * OnDestroy. A separate part owns a listener object that follows the main camera once
 * InitAudioListener has run.
 */
#include "audio/FabricAudioWrapper.h"

#include "audio/AudioScriptHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/kernel/Debug.h"

namespace FabricAssetBundle
{
namespace
{
// Calls meant for another audio backend log one of these texts and do nothing else.
constexpr const char* WWISE_ONLY = "This is a Wwise specific method and you are using Fabric.";
constexpr const char* ELIAS_ONLY = "This is an ELIAS specific method and you don't have ELIAS implemented";

engine::GameObject& RootOf(engine::GameObject& object)
{
    engine::GameObject* root = &object;
    while (engine::GameObject* parent = root->GetParent())
    {
        root = parent;
    }
    return *root;
}
} // namespace

engine::AudioMiddleware& FabricAudioWrapper::Middleware() const
{
    return GetRuntime().GetServer<engine::AudioMiddleware>();
}

// The topmost parent is kept across scene loads, because this object would otherwise go down with
// it. The instance is registered before the scripts are initialised, but m_initiated is set last,
// so an event posted to this wrapper while the scripts are being set up is dropped.
void FabricAudioWrapper::OnAwake()
{
    GetRuntime().GetSceneManager().DontDestroyOnLoad(RootOf(GetGameObject()));
    m_audioScriptHandler = GetComponent<AudioWrappers::AudioScriptHandler>();
    AudioWrapper::SetInstance(GetRuntime(), *this);
    if (m_audioScriptHandler != nullptr)
    {
        m_audioScriptHandler->Init();
    }
    m_initiated = true;
}

void FabricAudioWrapper::OnDestroy()
{
    m_audioScriptHandler = nullptr;
    m_initiated = false;
    MonoBehaviour::OnDestroy();
}

void FabricAudioWrapper::PostEvent(std::string_view eventName, engine::GameObject* go, float delay)
{
    if (!m_initiated)
    {
        return;
    }
    // Without a target the wrapper's own object stands in, so an event that no script maps still
    // reaches the middleware.
    engine::GameObject* target = go != nullptr ? go : &GetGameObject();
    auto args = std::make_shared<AudioWrappers::Core::AudioEventArgs>(target);
    args->MappedEventName = std::string(eventName);
    if (delay > 0.0f)
    {
        // The view, and the locals here, end before the wait does, so the routine gets its own
        // string and shared ownership of the arguments.
        StartCoroutine(ProcessAfterRealtime(std::string(eventName), std::move(args), target, delay));
        return;
    }
    ProcessEvent(std::string(eventName), *args, target);
}

void FabricAudioWrapper::PostEvent(std::string_view eventName, float delay)
{
    PostEvent(eventName, nullptr, delay);
}

void FabricAudioWrapper::PostEvent(std::string_view eventName)
{
    PostEvent(eventName, nullptr, 0.0f);
}

// Goes straight to the middleware: the script table is not consulted.
void FabricAudioWrapper::PostEvent(std::string_view eventName, engine::AudioAction action)
{
    Middleware().PostAction(eventName, action);
}

void FabricAudioWrapper::PostEvent(std::string_view eventName, engine::AudioAction action,
                                   const engine::AudioActionParameter& parameter, engine::GameObject* go)
{
    Middleware().PostAction(eventName, action, parameter, go);
}

void FabricAudioWrapper::PostEventArgs(std::string_view eventName, AudioWrappers::Core::AudioEventArgs& args,
                                       float delay)
{
    if (!m_initiated)
    {
        return;
    }
    args.MappedEventName = std::string(eventName);
    if (delay > 0.0f)
    {
        // The caller's payload is only borrowed, so a delayed post works on a clone. The immediate
        // path below passes the original, and the action can change it in place.
        StartCoroutine(ProcessAfterRealtime(std::string(eventName), args.Clone(), nullptr, delay));
        return;
    }
    // No target is given, so an event with a payload is played by a mapped script or ends in the
    // warning, and does not fall through to the middleware.
    ProcessEvent(std::string(eventName), args, nullptr);
}

// Checks the real-time clock once per frame, so the delay does not follow game time. Started at
// 10.0 with a delay of 0.5, it fires on the first frame at or after 10.5. The target is held as a
// Ref and resolved only then.
engine::Routine FabricAudioWrapper::ProcessAfterRealtime(std::string eventName,
                                                         std::shared_ptr<AudioWrappers::Core::AudioEventArgs> args,
                                                         engine::Ref<engine::GameObject> go, float delay)
{
    const engine::Time& time = GetRuntime().GetTime();
    const double start = time.RealtimeSinceStartupAsDouble();
    while (time.RealtimeSinceStartupAsDouble() - start < delay)
    {
        co_await engine::NextFrame{};
    }
    ProcessEvent(eventName, *args, go.Get());
}

void FabricAudioWrapper::ProcessEvent(const std::string& eventName, AudioWrappers::Core::AudioEventArgs& args,
                                      engine::GameObject* go)
{
    if (m_audioScriptHandler != nullptr)
    {
        AudioWrappers::AudioScriptHandler::ActionTable& table = m_audioScriptHandler->MappedActions();
        if (const auto mapped = table.find(eventName); mapped != table.end())
        {
            // A mapped action replaces the middleware event of the same name. The two are not both
            // played.
            mapped->second(args);
            return;
        }
    }
    if (go != nullptr)
    {
        Middleware().PostEvent(eventName, go);
        return;
    }
    Vantu::Debug::LogWarning("No mapped method found for custom audio event" + eventName);
}

void FabricAudioWrapper::PauseEvent(std::string_view, int)
{
    Vantu::Debug::LogWarning(WWISE_ONLY);
}

void FabricAudioWrapper::StopEvent(std::string_view, engine::GameObject*, int)
{
    Vantu::Debug::LogWarning(WWISE_ONLY);
}

void FabricAudioWrapper::ResumeEvent(std::string_view, int)
{
    Vantu::Debug::LogWarning(WWISE_ONLY);
}

void FabricAudioWrapper::LoadBank(std::string_view)
{
    Vantu::Debug::LogWarning(WWISE_ONLY);
}

void FabricAudioWrapper::UnLoadBank(std::string_view)
{
    Vantu::Debug::LogWarning(WWISE_ONLY);
}

void FabricAudioWrapper::ClearBanks()
{
    Vantu::Debug::LogWarning(WWISE_ONLY);
}

void FabricAudioWrapper::SwitchState(std::string_view, std::string_view, engine::GameObject*)
{
    Vantu::Debug::LogWarning(WWISE_ONLY);
}

void FabricAudioWrapper::SetParameter(std::string_view, float)
{
    Vantu::Debug::LogWarning(WWISE_ONLY);
}

void FabricAudioWrapper::AddFabricPreset(std::string_view presetName, float duration)
{
    if (!m_initiated)
    {
        return;
    }
    if (duration > 0.0f)
    {
        StartCoroutine(PostPresetAfterDuration(std::string(presetName), duration, false));
        return;
    }
    Middleware().AddPreset(presetName);
}

void FabricAudioWrapper::RemoveFabricPreset(std::string_view presetName, float duration)
{
    // The preset is looked up at the time of the call, before any delay starts.
    if (!m_initiated || !Middleware().HasPreset(presetName))
    {
        return;
    }
    if (duration > 0.0f)
    {
        StartCoroutine(PostPresetAfterDuration(std::string(presetName), duration, true));
        return;
    }
    Middleware().RemovePreset(presetName);
}

// Waits at least one frame, since the clock is checked after the wait, and then until the duration
// has passed in real time.
engine::Routine FabricAudioWrapper::PostPresetAfterDuration(std::string presetName, float duration, bool remove)
{
    const engine::Time& time = GetRuntime().GetTime();
    const double start = time.RealtimeSinceStartupAsDouble();
    do
    {
        co_await engine::NextFrame{};
    } while (time.RealtimeSinceStartupAsDouble() - start < duration);
    if (remove)
    {
        Middleware().RemovePreset(presetName);
    }
    else
    {
        Middleware().AddPreset(presetName);
    }
}

void FabricAudioWrapper::PlayFabricMusic(std::string_view musicEventName)
{
    if (!m_initiated)
    {
        return;
    }
    // Asking for the current music again unpauses it and does not restart it. An empty name while
    // nothing is current also lands here and has no effect.
    if (musicEventName == m_currentMusicEventName)
    {
        ResumeFabricMusic();
        return;
    }
    // The old music must be stopped before the name is replaced, because StopFabricMusic reads the
    // stored name.
    StopFabricMusic();
    Middleware().PostEvent(musicEventName, &GetGameObject());
    m_currentMusicEventName = std::string(musicEventName);
}

void FabricAudioWrapper::StopFabricMusic()
{
    if (m_initiated && !m_currentMusicEventName.empty())
    {
        Middleware().PostAction(m_currentMusicEventName, engine::AudioAction::Stop, {}, &GetGameObject());
        m_currentMusicEventName.clear();
    }
}

void FabricAudioWrapper::PauseFabricMusic()
{
    // The name is kept while paused, so ResumeFabricMusic or another PlayFabricMusic with that
    // name can continue it.
    if (m_initiated && !m_currentMusicEventName.empty())
    {
        Middleware().PostAction(m_currentMusicEventName, engine::AudioAction::Pause, {}, &GetGameObject());
    }
}

// Works for any event name and passes no object, unlike the music calls, which name this wrapper's
// object.
void FabricAudioWrapper::StopFabricEvent(std::string_view eventName)
{
    Middleware().PostAction(eventName, engine::AudioAction::Stop);
}

void FabricAudioWrapper::ResumeFabricMusic()
{
    if (m_initiated && !m_currentMusicEventName.empty())
    {
        Middleware().PostAction(m_currentMusicEventName, engine::AudioAction::Unpause, {}, &GetGameObject());
    }
}

void FabricAudioWrapper::SetFabricMusicSwitch(std::string_view switchName)
{
    if (m_initiated && !m_currentMusicEventName.empty())
    {
        Middleware().PostAction(m_currentMusicEventName, engine::AudioAction::SetSwitch, std::string(switchName),
                                &GetGameObject());
    }
}

// Removes the listener from the main camera, if there is one, and adds none in its place.
void FabricAudioWrapper::RefreshAudioListener()
{
    if (engine::Camera* camera = engine::Camera::GetMain(GetRuntime()))
    {
        if (auto* listener = camera->GetComponent<engine::AudioListener>())
        {
            GetRuntime().Destroy(listener);
        }
    }
}

void FabricAudioWrapper::SetFabricParameter(std::string_view eventName, std::string_view parameterName, float value)
{
    Middleware().SetParameter(eventName, parameterName, value);
}

void FabricAudioWrapper::SetFabricParameter(std::string_view eventName, std::string_view parameterName, float value,
                                            engine::GameObject* go)
{
    Middleware().SetParameter(eventName, parameterName, value, go);
}

// Stops the events recorded by LoadAudio and forgets them. Events posted without LoadAudio are not
// in the list.
void FabricAudioWrapper::UnloadAudio()
{
    for (const std::string& eventName : eventList)
    {
        Middleware().PostAction(eventName, engine::AudioAction::Stop);
    }
    eventList.clear();
}

void FabricAudioWrapper::PlayFabricAmbience(std::string_view ambienceEventName)
{
    // The ambience that is already current is left as it is. Unlike music it has no paused state
    // here to resume from.
    if (!m_initiated || ambienceEventName == m_currentAmbienceEventName)
    {
        return;
    }
    StopFabricAmbience();
    Middleware().PostEvent(ambienceEventName, &GetGameObject());
    m_currentAmbienceEventName = std::string(ambienceEventName);
}

void FabricAudioWrapper::StopFabricAmbience()
{
    if (m_initiated && !m_currentAmbienceEventName.empty())
    {
        Middleware().PostAction(m_currentAmbienceEventName, engine::AudioAction::Stop, {}, &GetGameObject());
        m_currentAmbienceEventName.clear();
    }
}

void FabricAudioWrapper::RunEliasActionPreset(std::string_view, bool)
{
    Vantu::Debug::LogWarning(ELIAS_ONLY);
}

void FabricAudioWrapper::SetEliasLevel(int, std::string_view, std::string_view)
{
    Vantu::Debug::LogWarning(ELIAS_ONLY);
}

void FabricAudioWrapper::PlayEliasStinger(std::string_view, int)
{
    Vantu::Debug::LogWarning(ELIAS_ONLY);
}

void FabricAudioWrapper::LoadAudio(std::string_view eventName)
{
    if (eventName.empty())
    {
        return;
    }
    // insert reports true only for a name not yet in the list, so repeated loads do not register
    // the listener again. The load action itself is posted on each call.
    if (eventList.insert(std::string(eventName)).second && eventListener != nullptr)
    {
        Middleware().AddEventListener(eventName, *eventListener);
    }
    Middleware().PostAction(eventName, engine::AudioAction::LoadAudio);
}

void FabricAudioWrapper::InitAudioListener()
{
    if (auto* existing = GetRuntime().FindObjectOfType<engine::AudioListener>())
    {
        // The removal is immediate so that it takes effect before the check below. If the listener
        // found is this wrapper's own, the Ref is then empty and a new one is built.
        GetRuntime().DestroyImmediate(existing);
    }
    if (!m_audioListener)
    {
        engine::GameObject& child = GetRuntime().CreateGameObject("Listener", &GetGameObject().GetTransform());
        child.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        child.GetTransform().SetRotation(engine::Quaternion::Identity());
        child.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        m_audioListener = &child.AddComponent<engine::AudioListener>();
        // Turns camera following on. Without it the 2D mode holds the listener at the origin and
        // the other mode leaves it where it is.
        PositionListener = true;
    }
    // Only a wrapper with a listener has per-frame work.
    RegisterUpdate();
}

void FabricAudioWrapper::OnUpdate()
{
    FollowCamera();
}

// Runs each frame and looks the main camera up again, so a change of camera is picked up on the
// next update.
void FabricAudioWrapper::FollowCamera()
{
    engine::AudioListener* listener = m_audioListener.Get();
    if (listener == nullptr)
    {
        return;
    }
    engine::Camera* camera = engine::Camera::GetMain(GetRuntime());
    engine::Transform& transform = listener->GetGameObject().GetTransform();
    if (Listener2D)
    {
        if (camera == nullptr || !PositionListener)
        {
            transform.SetPosition({0.0f, 0.0f, 0.0f});
            return;
        }
        const engine::Vector3 position = camera->GetGameObject().GetTransform().GetPosition();
        // Takes x and y from the camera and sets the depth from m_smoothPan alone. A camera at (3,
        // 4, -10) with m_smoothPan at 5 puts the listener at (3, 4, -5). The rotation is not
        // touched in this mode.
        transform.SetPosition({position.x, position.y, -m_smoothPan});
        return;
    }
    // With no main camera the listener keeps its last position and rotation, where the 2D mode
    // goes back to the origin.
    if (camera != nullptr && PositionListener)
    {
        transform.SetPosition(camera->GetGameObject().GetTransform().GetPosition());
        transform.SetRotation(camera->GetGameObject().GetTransform().GetRotation());
    }
}

} // namespace FabricAssetBundle
