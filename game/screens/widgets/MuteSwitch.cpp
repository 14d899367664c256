/*
 * Keeps the mark, the audio and the stored preference in step for a mute switch. Show reads the
 * preference into the mark; Toggle takes the mark as the present state, tells the audio and writes
 * the preference back.
 */
#include "screens/widgets/MuteSwitch.h"

#include "engine/core/Runtime.h"
#include "framework/audio/AudioEventPayloads.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/save/PlatformPreferences.h"

namespace MuteSwitch
{
namespace
{
const char* KeyOf(Kind kind)
{
    return kind == Kind::Music ? "MusicMuted" : "SfxMuted";
}
} // namespace

void Show(engine::Runtime& runtime, const engine::Ref<engine::GameObject>& mark, Kind kind)
{
    if (mark)
    {
        mark->SetActive(Vantu::IO::PlatformPreferences::Of(runtime).Store().GetInt(KeyOf(kind)) > 0);
    }
}

void Toggle(engine::Runtime& runtime, const engine::Ref<engine::GameObject>& mark, Kind kind)
{
    if (!mark)
    {
        return;
    }
    // The new state is the opposite of the mark, not of the stored value, so Show should have run
    // first.
    const bool muted = !mark->ActiveSelf();
    mark->SetActive(muted);
    if (kind == Kind::Music)
    {
        ToggleMusicAudioEventArgs args(nullptr, muted);
        AudioWrapper::Post("ToggleMusicMasterVolume", args);
    }
    else
    {
        ToggleSFXMasterVolumeEventArgs args(nullptr, muted);
        AudioWrapper::Post("ToggleSFXMasterVolume", args);
    }
    engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(runtime).Store();
    preferences.SetInt(KeyOf(kind), muted ? 1 : 0);
    preferences.Save();
}

} // namespace MuteSwitch
