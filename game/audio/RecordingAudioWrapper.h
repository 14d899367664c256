#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/kernel/IAudioWrapper.h"
#include "framework/kernel/MonoBehaviour.h"

/// The audio wrapper component: the run's IAudioWrapper (AudioWrapper::Instance()) from its creation.
/// For now it records every post so that the game can be checked without a middleware.
class RecordingAudioWrapper : public Vantu::MonoBehaviour, public AudioWrappers::Core::IAudioWrapper
{
public:
    /// One post as it arrived.
    struct PostedEvent
    {
        std::string eventName;
        engine::Ref<engine::GameObject> go;
        float delay = 0.0f;
        /// True for a custom event with a payload.
        bool custom = false;
    };

    void PostEvent(std::string_view eventName) override;
    void PostEvent(std::string_view eventName, engine::GameObject* go, float delay) override;
    void PostEventArgs(std::string_view eventName, AudioWrappers::Core::AudioEventArgs& args, float delay) override;

    /// Every post since creation (or the last ClearPostedEvents), in order.
    const std::vector<PostedEvent>& PostedEvents() const { return m_posted; }
    /// The names of the posts, in order.
    std::vector<std::string> PostedEventNames() const;
    void ClearPostedEvents() { m_posted.clear(); }

protected:
    void OnAwake() override;

private:
    std::vector<PostedEvent> m_posted;
};
