/*
 * Forwards each query to the services found at the time of the call and keeps no pointer between
 * calls, so a later client is picked up without rewiring.
 */
#include "backend/VosselAssetSource.h"

#include "backend/Vossel.h"
#include "backend/VosselServices.h"

bool VosselAssetSource::IsLoggedIn() const
{
    const VosselServices* services = Vossel::Services();
    return services != nullptr && services->IsLoggedIn();
}

bool VosselAssetSource::IsLoginInProgress() const
{
    const VosselServices* services = Vossel::Services();
    return services != nullptr && services->IsLoginInProgress();
}

Vantu::IRemoteAssets* VosselAssetSource::GetAssets()
{
    const VosselServices* services = Vossel::Services();
    return services != nullptr ? services->RemoteAssets() : nullptr;
}

int VosselAssetSource::AddLoginListener(std::function<void()> listener)
{
    VosselServices* services = Vossel::Services();
    // The listener belongs to the services present now; with none it is dropped, not kept for
    // later.
    return services != nullptr ? services->onLogin.AddListener(std::move(listener)) : -1;
}

void VosselAssetSource::RemoveLoginListener(int id)
{
    // Accepts the -1 of a failed add and ignores it.
    if (VosselServices* services = Vossel::Services(); services != nullptr && id >= 0)
    {
        services->onLogin.RemoveListener(id);
    }
}
