#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "meta/LifeManager.h"

/// The map's play control: it opens the saga level's play popup, through the resource bar's lives
/// flow first when the player has no life, and shows the current level's number.
class PlayButton : public Vantu::MonoBehaviour
{
public:
    // Wired by content; may be null.
    TamselMeta::LifeManager* m_lifeManager = nullptr;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> m_localizedText;
    engine::Ref<engine::GameObject> m_levelChangeParticles;

    void OpenPlayPopup();
    /// Sets the label's level; with effects the sound, the particles and the default sequence of the
    /// object's UIAnimSequencePlayer play too, without them the particles go off.
    void UpdateLevelNumber(int level, bool effects);
};
