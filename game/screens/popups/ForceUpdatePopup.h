#pragma once

#include <string>

#include "framework/ui/popups/Popup.h"

/// The update question: forced (no way out but the store) or soft (closable by its template).
class ForceUpdatePopup : public Vantu::UI::Popup
{
public:
    /// The app's package id on the store; the build's bundle identifier when empty.
    std::string packageId;

    /// Opens the store's details page of this app. There is no store here: the request is logged.
    void OnClick();
    /// The details page of the package on the store.
    std::string StorePageUrl() const;
    /// A forced update has no way out.
    void BackButtonPress() override {}
};

/// The update offer of the peak event; its back key closes it.
class SoftForceUpdatePopup : public ForceUpdatePopup
{
public:
    void BackButtonPress() override { Close(); }
};
