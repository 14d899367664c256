/*
 * Leads the player to the play popup, by way of the lives offer when none are left, and refreshes
 * the button's level label with optional effects.
 */
#include "screens/PlayButton.h"

#include "framework/kernel/AudioWrapper.h"
#include "framework/ui/PopupHost.h"
#include "screens/PlayLevelPopup.h"
#include "screens/ResourceBar.h"

using Vantu::UI::PopupHost;

void PlayButton::OpenPlayPopup()
{
    // Without a life manager, lives are not checked and the popup opens directly.
    if (m_lifeManager == nullptr || m_lifeManager->HasAnyKindOfLives())
    {
        PopupHost::Show<PlayLevelPopup>();
        return;
    }
    // With no lives and no opened resource bar the press does nothing. The callback captures
    // nothing, so it does not depend on this button still existing.
    if (auto* bar = dynamic_cast<ResourceBar*>(PopupHost::GetOpenedBanner<ResourceBar>()))
    {
        bar->OpenLives([] { PopupHost::Show<PlayLevelPopup>(); });
    }
}

void PlayButton::UpdateLevelNumber(int level, bool effects)
{
    if (Vantu::UI::LocalizedTextMeshProText* label = m_localizedText.Get())
    {
        label->SetArgument("LevelNumber", level);
    }
    engine::GameObject* particles = m_levelChangeParticles.Get();
    // Without effects, particles left on by an earlier call are switched off and no sound is
    // posted.
    if (!effects)
    {
        if (particles != nullptr)
        {
            particles->SetActive(false);
        }
        return;
    }
    if (AudioWrappers::Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        audio->PostEvent("ui/ui_levelbutton_sparkle");
    }
    if (particles != nullptr)
    {
        particles->SetActive(true);
    }
}
