#pragma once

#include "framework/ui/popups/PopupHost.h"
#include "meta/LifeManager.h"
#include "screens/widgets/ResourceBar.h"

/// Shows the play popup T when the player has a life (or no life manager is wired); otherwise the
/// visible resource bar's lives flow opens first and shows it once a life is there. Without a
/// visible bar nothing opens.
template <typename T>
void OpenPlayPopupWithLives(TamselMeta::LifeManager* lifeManager)
{
    using Vantu::UI::PopupHost;
    if (lifeManager == nullptr || lifeManager->HasAnyKindOfLives())
    {
        PopupHost::Show<T>();
        return;
    }
    if (auto* bar = dynamic_cast<ResourceBar*>(PopupHost::GetOpenedBanner<ResourceBar>()))
    {
        bar->OpenLives([] { PopupHost::Show<T>(); });
    }
}
