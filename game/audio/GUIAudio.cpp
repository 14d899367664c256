/*
 * Turns interface events into posts on the audio wrapper. MapActions ties action names to
 * handlers, and each handler builds or forwards an event name; the cloud handler also checks the
 * mute preferences and tells the music engine through an announcement.
 */
#include "audio/GUIAudio.h"

#include "audio/AudioPreferences.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/audio/MorvuAudio.h"

namespace AudioWrappers
{

void GUIAudio::MapActions()
{
    MapAction("Popup", &GUIAudio::OnPopup);
    MapAction("TolberMove", &GUIAudio::OnMove);
    MapAction("ProgressBarFill", &GUIAudio::OnProgressBar);
    MapAction("CloudTransitions", &GUIAudio::OnCloudTransition);
}

void GUIAudio::OnPopup(PopupAudioEventArgs& args)
{
    AudioWrapper::Post("ui/ui_" + args.EventName);
}

void GUIAudio::OnMove(TolberMoveAudioEventArgs& args)
{
    AudioWrapper::Post(args.EventName);
}

void GUIAudio::OnProgressBar(ProgressBarLevelUpAudioEventArgs& args)
{
    // Without a wrapper both calls are skipped. The level is set under the same event name that
    // was just posted.
    if (Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        audio->PostEvent(args.EventName);
        audio->SetFabricParameter(args.EventName, "levelup_progress", args.Level);
    }
}

void GUIAudio::OnCloudTransition(CloudTransitionAudioEventArgs& /*args*/)
{
    Core::IAudioWrapper* audio = AudioWrapper::Instance();
    if (audio == nullptr)
    {
        return;
    }
    if (!IsMutedByPreference(GetRuntime(), MUSIC_MUTE_KEY))
    {
        // The key tag picks a stinger that fits the music: a tag of "E" gives
        // "music/stinger/cloud_E".
        const std::string stinger = "music/stinger/cloud_" + MorvuAudio::GetMusicKeyTag();
        audio->PostEvent(stinger);
        audio->PostEvent(stinger, engine::AudioAction::SetPitch, MorvuAudio::getSpeedFactor(), nullptr);
        // Announced inside the music branch, so muted music leaves the announcement out as well.
        MorvuAudio::Announce(MorvuAudio::GameEventType::LEVEL_STARTED_CLOUD_ANIMATION, 0.0);
    }
    if (!IsMutedByPreference(GetRuntime(), SFX_MUTE_KEY))
    {
        audio->PostEvent("ui/ui_enter_game");
    }
}

} // namespace AudioWrappers
