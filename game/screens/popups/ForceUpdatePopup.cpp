/*
 * Builds the store address from packageId, or from the build's bundle identifier when that is
 * empty, and logs it on a click.
 */
#include "screens/popups/ForceUpdatePopup.h"

#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"

std::string ForceUpdatePopup::StorePageUrl() const
{
    const std::string package = packageId.empty() ? Vantu::BuildConfig::BundleIdentifier() : packageId;
    return "market://details?id=" + package;
}

void ForceUpdatePopup::OnClick()
{
    Vantu::Debug::Log("[ForceUpdatePopup] Opening the store page " + StorePageUrl());
}
