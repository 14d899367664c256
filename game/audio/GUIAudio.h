#pragma once

#include "audio/AudioScript.h"
#include "framework/audio/AudioEventPayloads.h"
#include "framework/ui/popups/PopupAudioEventArgs.h"

namespace AudioWrappers
{

/// Interface sounds: popups, the progress track, the level-up bar and the cloud cover's stinger.
class GUIAudio : public AudioScript
{
public:
    void MapActions() override;
    void OnPopup(PopupAudioEventArgs& args);
    void OnMove(TolberMoveAudioEventArgs& args);
    void OnProgressBar(ProgressBarLevelUpAudioEventArgs& args);
    void OnCloudTransition(CloudTransitionAudioEventArgs& args);
};

} // namespace AudioWrappers
