#include "screens/level/PausePopup.h"

#include "engine/core/Runtime.h"
#include "framework/audio/AudioEventPayloads.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/save/PlatformPreferences.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/level/ExitLevelPopup.h"

namespace
{
constexpr const char* MUSIC_MUTED = "MusicMuted";
constexpr const char* SFX_MUTED = "SfxMuted";
} // namespace

void PausePopup::OnStart()
{
    Popup::OnStart();
    const engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(GetRuntime()).Store();
    if (musicMute)
    {
        musicMute->SetActive(preferences.GetInt(MUSIC_MUTED) > 0);
    }
    if (sfxMute)
    {
        sfxMute->SetActive(preferences.GetInt(SFX_MUTED) > 0);
    }
    const int level = CurrentLevelNumber ? CurrentLevelNumber() : 1;
    const bool saga = !TotalLevelCount || TotalLevelCount() >= level;
    if (m_titleNumberText)
    {
        m_titleNumberText->GetGameObject().SetActive(saga);
        if (saga)
        {
            m_titleNumberText->SetArgument("LevelNumber", level);
        }
    }
    if (m_titlePeakText)
    {
        m_titlePeakText->GetGameObject().SetActive(!saga);
    }
}

void PausePopup::ToggleMusic()
{
    if (const std::optional<bool> muted = Toggle(musicMute, MUSIC_MUTED))
    {
        ToggleMusicAudioEventArgs args(nullptr, *muted);
        AudioWrapper::Post("ToggleMusicMasterVolume", args);
    }
}

void PausePopup::ToggleSfx()
{
    if (const std::optional<bool> muted = Toggle(sfxMute, SFX_MUTED))
    {
        ToggleSFXMasterVolumeEventArgs args(nullptr, *muted);
        AudioWrapper::Post("ToggleSFXMasterVolume", args);
    }
}

std::optional<bool> PausePopup::Toggle(const engine::Ref<engine::GameObject>& mark, const char* key)
{
    if (!mark)
    {
        return std::nullopt;
    }
    const bool muted = !mark->ActiveSelf();
    mark->SetActive(muted);
    engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(GetRuntime()).Store();
    preferences.SetInt(key, muted ? 1 : 0);
    preferences.Save();
    return muted;
}

void PausePopup::ExitLevel()
{
    if (GetState() == State::Disappearing)
    {
        return;
    }
    auto hasWinStreak = HasWinStreak;
    auto failLevel = FailLevel;
    onClose.push_back([hasWinStreak, failLevel] {
        // The pause is gone: the question stands on its own.
        PausePopup::AskToLeave(false, hasWinStreak, failLevel);
    });
    Close();
}

void PausePopup::ShowExitLevelPopup(bool showWinStreak)
{
    AskToLeave(showWinStreak, HasWinStreak, FailLevel);
}

void PausePopup::AskToLeave(bool showWinStreak, const std::function<bool()>& hasWinStreak,
                            const std::function<void()>& failLevel)
{
    ExitLevelPopup* popup = Vantu::UI::PopupHost::Show<ExitLevelPopup>();
    if (popup == nullptr)
    {
        return;
    }
    popup->ShowWinStreak(showWinStreak);
    engine::Ref<ExitLevelPopup> view = *popup;
    popup->callback = [view, showWinStreak, hasWinStreak, failLevel] {
        ExitLevelPopup* live = view.Get();
        if (live == nullptr || live->GetState() == State::Disappearing)
        {
            return;
        }
        const bool streak = hasWinStreak && hasWinStreak();
        if (!streak || showWinStreak)
        {
            if (failLevel)
            {
                live->onClose.push_back(failLevel);
            }
        }
        else
        {
            live->onClose.push_back([hasWinStreak, failLevel] { AskToLeave(true, hasWinStreak, failLevel); });
        }
        live->Close();
    };
}
