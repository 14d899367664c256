#pragma once

#include "framework/audio/IAudioWrapper.h"
#include "framework/kernel/SingletonRegistry.h"

/// The holder of the game's audio interface: every folder posts its sounds through Instance(),
/// and game/audio's wrapper sets itself when it is created. The entry lives in the run's singleton
/// registry, so a new run starts without one.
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
};
