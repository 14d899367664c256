/*
 * Makes itself the run's audio wrapper on awake, then appends each post to one list in call order.
 * The short PostEvent forwards with no object and no delay.
 */
#include "audio/RecordingAudioWrapper.h"

#include "framework/kernel/AudioWrapper.h"

void RecordingAudioWrapper::OnAwake()
{
    AudioWrapper::SetInstance(GetRuntime(), *this);
}

void RecordingAudioWrapper::PostEvent(std::string_view eventName)
{
    PostEvent(eventName, nullptr, 0.0f);
}

void RecordingAudioWrapper::PostEvent(std::string_view eventName, engine::GameObject* go, float delay)
{
    m_posted.push_back({std::string(eventName), engine::Ref<engine::GameObject>(go), delay, false});
}

void RecordingAudioWrapper::PostEventArgs(std::string_view eventName, AudioWrappers::Core::AudioEventArgs& args,
                                          float delay)
{
    // The name is written into the caller's own args; the record keeps just name and delay, with
    // custom set.
    args.MappedEventName = std::string(eventName);
    m_posted.push_back({std::string(eventName), nullptr, delay, true});
}

std::vector<std::string> RecordingAudioWrapper::PostedEventNames() const
{
    std::vector<std::string> names;
    for (const PostedEvent& posted : m_posted)
    {
        names.push_back(posted.eventName);
    }
    return names;
}
