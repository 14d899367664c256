#pragma once

#include <string>
#include <vector>

#include "audio/IAudioWrapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/kernel/MonoBehaviour.h"

/// The audio wrapper component: the process-wide IAudioWrapper, set when it is created. For now it
/// records every post so that the game can be checked without a middleware.
class AudioWrapper : public Vantu::MonoBehaviour, public AudioWrappers::Core::IAudioWrapper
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

    /// The live audio wrapper, or null before one was created (and after it was destroyed).
    static AudioWrappers::Core::IAudioWrapper* Instance();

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
    void OnDestroy() override;

private:
    static engine::Ref<AudioWrapper> s_instance;
    std::vector<PostedEvent> m_posted;
};
