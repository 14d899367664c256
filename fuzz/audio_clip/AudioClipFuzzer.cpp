// Loads arbitrary bytes as a WAV clip; a loaded clip is finite and survives a round trip.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::LoadWav("fuzz", std::span(data, size));
    if (clip == nullptr || clip->Samples().size() > (1u << 22))
    {
        return 0;
    }
    for (float sample : clip->Samples())
    {
        if (!std::isfinite(sample))
        {
            std::abort();
        }
    }
    const std::vector<std::uint8_t> again = engine::EncodeWav16(clip->Samples(), engine::AUDIO_SAMPLE_RATE);
    const std::shared_ptr<engine::AudioClip> back = engine::AudioClip::LoadWav("again", again);
    if (back == nullptr || back->Samples().size() != clip->Samples().size())
    {
        std::abort();
    }
    return 0;
}
