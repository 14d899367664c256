/*
 * Opens the level popup through the shared lives check and keeps the button's level number
 * current, with or without a celebration.
 */
#include "screens/main_road/PlayButton.h"

#include "framework/audio/AudioWrapper.h"
#include "framework/ui/animation/UIAnimSequence.h"
#include "framework/ui/animation/UIAnimSequencePlayer.h"
#include "screens/play/PlayLevelPopup.h"
#include "screens/play/PlayPopupOpener.h"

void PlayButton::OpenPlayPopup()
{
    OpenPlayPopupWithLives<PlayLevelPopup>(m_lifeManager);
}

// The label changes in both cases. Without effects, particles left from an earlier change are
// switched off; with them, the sound, the particles and the button's default animation start
// together, and a missing particle object or animation player is simply skipped.
void PlayButton::UpdateLevelNumber(int level, bool effects)
{
    if (Vantu::UI::LocalizedTextMeshProText* label = m_localizedText.Get())
    {
        label->SetArgument("LevelNumber", level);
    }
    engine::GameObject* particles = m_levelChangeParticles.Get();
    if (!effects)
    {
        if (particles != nullptr)
        {
            particles->SetActive(false);
        }
        return;
    }
    AudioWrapper::Post("ui/ui_levelbutton_sparkle");
    if (particles != nullptr)
    {
        particles->SetActive(true);
    }
    auto* player = GetComponent<Vantu::UI::UIAnimSequencePlayer>();
    if (player != nullptr && player->m_defaultAnimSequence != nullptr)
    {
        player->Play(player->m_defaultAnimSequence->GetName(), true);
    }
}
