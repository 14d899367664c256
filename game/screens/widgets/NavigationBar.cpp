/*
 * Closes the banner when a level starts loading; it listens only if a channel was configured, and
 * stops when disabled.
 */
#include "screens/widgets/NavigationBar.h"

#include "framework/ui/popups/PopupHost.h"

void NavigationBar::Init(Vantu::UI::PopupHost& host)
{
    Banner::Init(host);
    if (loadLevelEventListener.ListenEvent() != nullptr)
    {
        loadLevelEventListener.StartListening(*this);
    }
}

void NavigationBar::OnLoadCoreLevel()
{
    Vantu::UI::PopupHost::CloseBanner<NavigationBar>();
}

void NavigationBar::OnDisable()
{
    loadLevelEventListener.StopListening();
}
