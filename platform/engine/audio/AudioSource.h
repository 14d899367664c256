#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine
{

/// Plays one clip through the middleware's mixer, outside any event (the start logo).
class AudioSource final : public Component
{
public:
    std::shared_ptr<const AudioClip> clip;
    std::string bus = "sfx";
    float volume = 1.0f;
    bool loop = false;

    void Play();
    void Stop();
    /// True from Play until the clip has played out or Stop.
    bool IsPlaying() const;

protected:
    void OnDestroy() override { Stop(); }

private:
    std::uint64_t m_voice = 0;
};

/// Where the game hears from; the audio wrapper moves it with the camera.
class AudioListener final : public Component
{};

} // namespace engine
