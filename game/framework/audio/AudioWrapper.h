#pragma once

#include <string_view>

#include "framework/audio/IAudioWrapper.h"
#include "framework/kernel/SingletonRegistry.h"

/// The holder of the game's audio interface: every folder posts its sounds through Post (or, for
/// other calls, Instance()), and game/audio's wrapper sets itself when it is created. The entry
/// lives in the run's singleton registry, so a new run starts without one.
class AudioWrapper final
{
public:
    /// The run's audio interface, or null before a wrapper was created (and after it was destroyed).
    static AudioWrappers::Core::IAudioWrapper* Instance()
    {
        return Vantu::SingletonRegistry::ResolveCurrent<AudioWrappers::Core::IAudioWrapper>();
    }
    /// Makes the wrapper the audio interface of its run until its object is destroyed.
    template <class Wrapper>
    static void SetInstance(engine::Runtime& runtime, Wrapper& wrapper)
    {
        Vantu::SingletonRegistry::Of(runtime).Register<AudioWrappers::Core::IAudioWrapper>(&wrapper);
    }

    /// Posts the event at once at the wrapper's object; nothing without an audio interface.
    static void Post(std::string_view eventName)
    {
        if (AudioWrappers::Core::IAudioWrapper* audio = Instance())
        {
            audio->PostEvent(eventName);
        }
    }
    /// Posts the event at once at object (null: the wrapper's object); nothing without an audio interface.
    static void Post(std::string_view eventName, engine::GameObject* object)
    {
        if (AudioWrappers::Core::IAudioWrapper* audio = Instance())
        {
            audio->PostEvent(eventName, object, 0.0f);
        }
    }
    /// Posts the custom audio event with its payload at once; nothing without an audio interface.
    static void Post(std::string_view eventName, AudioWrappers::Core::AudioEventArgs& args)
    {
        if (AudioWrappers::Core::IAudioWrapper* audio = Instance())
        {
            audio->PostEventArgs(eventName, args, 0.0f);
        }
    }
};
