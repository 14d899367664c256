#pragma once

#include "audio/AudioScript.h"
#include "framework/audio/AudioEventPayloads.h"

namespace AudioWrappers
{

/// "PostAmbience": starts or stops an ambience event.
class AmbienceAudioHandler : public AudioScript
{
public:
    void MapActions() override;
    void PlayAmbience(PostAmbienceAudioEventArgs& args);
};

} // namespace AudioWrappers
