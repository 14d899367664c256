#pragma once

#include "engine/core/Component.h"
#include "meta/LifeManager.h"

/// The peak screen's play control: it opens the peak level's play popup, through the resource
/// bar's lives flow first when the player has no life.
class SovraPeakPlayButton : public engine::Component
{
public:
    /// Wired by content; may be null.
    TamselMeta::LifeManager* m_lifeManager = nullptr;

    void OpenPlayPopup();
};
