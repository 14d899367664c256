/*
 * Registers itself as the shared instance on awake and appends each post to a list in order of
 * arrival. Delays are recorded, not waited for.
 */
#include "audio/AudioWrapper.h"

engine::Ref<AudioWrapper> AudioWrapper::s_instance;

AudioWrappers::Core::IAudioWrapper* AudioWrapper::Instance()
{
    return s_instance.Get();
}

void AudioWrapper::OnAwake()
{
    s_instance = this;
}

void AudioWrapper::OnDestroy()
{
    // Clears the instance only if it is still this one, so destroying an older wrapper does not
    // unregister a newer one.
    if (s_instance.Get() == this)
        s_instance = nullptr;
    MonoBehaviour::OnDestroy();
}

void AudioWrapper::PostEvent(std::string_view eventName)
{
    PostEvent(eventName, nullptr, 0.0f);
}

void AudioWrapper::PostEvent(std::string_view eventName, engine::GameObject* go, float delay)
{
    m_posted.push_back({std::string(eventName), engine::Ref<engine::GameObject>(go), delay, false});
}

void AudioWrapper::PostEventArgs(std::string_view eventName, AudioWrappers::Core::AudioEventArgs& args, float delay)
{
    args.MappedEventName = std::string(eventName);
    // The payload itself is not kept, only the name, the delay and the custom mark.
    m_posted.push_back({std::string(eventName), nullptr, delay, true});
}

std::vector<std::string> AudioWrapper::PostedEventNames() const
{
    std::vector<std::string> names;
    for (const PostedEvent& posted : m_posted)
        names.push_back(posted.eventName);
    return names;
}
