// Reads arbitrary text as an audio group description; what it keeps must be named and bounded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioGroupDescription.h"

// The text is parsed once, and a refusal ends the run quietly with nothing to check. A group that
// does parse has its events and presets walked, and the first one that breaks a bound aborts the
// process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<engine::AudioGroupDescription> group = engine::AudioGroupDescription::Parse(text))
    {
        for (const engine::AudioEventDefinition& event : group->events)
        {
            // Each range is tested as a negated "inside" condition, so a NaN, which fails every
            // comparison, aborts too. A volume of 4 passes, while a pitch of 0 does not.
            if (event.name.empty() || !(event.volume >= 0.0f && event.volume <= 4.0f) ||
                !(event.pitch > 0.0f && event.pitch <= 8.0f) || !(event.lengthSeconds >= 0.0))
            {
                std::abort();
            }
        }
        for (const engine::AudioPresetDefinition& preset : group->presets)
        {
            if (preset.name.empty())
            {
                std::abort();
            }
        }
    }
    return 0;
}
