#include "backend/InternetErrorState.h"

#include <fmt/format.h>

#include "backend/Vossel.h"
#include "backend/VosselServices.h"

bool InternetErrorState::HasInternetConnectivity() const
{
    return Vossel::HasInstance() && Vossel::Instance()->IsInternetReachable();
}

bool InternetErrorState::IsVosselLoggedIn() const
{
    const VosselServices* services = Vossel::HasInstance() ? Vossel::Services() : nullptr;
    return services != nullptr && services->IsLoggedIn();
}

bool InternetErrorState::IsServerLoggedIn() const
{
    return IsVosselLoggedIn();
}

std::string InternetErrorState::StatusCode() const
{
    return fmt::format("I{:d} V{:d} S{:d} P{:d}", HasInternetConnectivity() ? 1 : 0, IsVosselLoggedIn() ? 1 : 0,
                       IsServerLoggedIn() ? 1 : 0, static_cast<int>(PlayerResponseStatus()));
}

void InternetErrorState::UpdateStatusText()
{
    if (statusText)
    {
        statusText->SetText(StatusCode());
    }
}

engine::Routine InternetErrorState::PingServer()
{
    co_return;
}
