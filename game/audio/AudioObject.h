#pragma once

namespace engine
{
class GameObject;
class Runtime;
} // namespace engine

namespace AudioWrappers
{

/// What the persistent audio object carries beyond the audio interface.
struct AudioObjectOptions
{
    /// The adaptive music engine.
    bool music = true;
    /// The audio-session analytics.
    bool analytics = true;
};

/// Builds the persistent audio object: the middleware's root manager with the mixer wrapper, the
/// audio script handler and the audio wrapper (the run's audio interface from now on), and the
/// music engine and analytics when asked. It survives scene loads.
engine::GameObject& CreateAudioObject(engine::Runtime& runtime, const AudioObjectOptions& options = {});

} // namespace AudioWrappers
