#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "meta/Inventory.h"
#include "screens/play/GenericPlayPopup.h"

/// The saga level's play popup: its title names the player's current level, whose goals it shows.
class PlayLevelPopup : public GenericPlayPopup
{
public:
    // Wired by content; may be null.
    TamselMeta::Inventory* CoreProgress = nullptr;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> TitleText;

    void PlayLevel() override;

protected:
    void OnStart() override;

private:
    /// Loading state, the title, then the goals of the current level.
    void SetupStep();
    int CurrentLevelNumber() const;
};
