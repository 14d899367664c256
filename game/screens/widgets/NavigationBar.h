#pragma once

#include "framework/events/GameEventListener.h"
#include "framework/ui/popups/Banner.h"

/// The navigation banner: it goes as soon as a level starts loading.
class NavigationBar : public Vantu::UI::Banner
{
public:
    /// Configured with the load-level channel by content; its response calls OnLoadCoreLevel.
    Vantu::GameEventListener loadLevelEventListener;

    /// The banner's set-up, then the load-level channel is listened to.
    void Init(Vantu::UI::PopupHost& host) override;
    /// A level is being loaded: the banner closes.
    void OnLoadCoreLevel();

protected:
    void OnDisable() override;
};
