#pragma once

#include "framework/ui/popups/Popup.h"

/// A titled message (content tags "title" and "message") with three preview states.
class MessagePopup : public Vantu::UI::Popup
{
public:
    /// The base routing, then the content's sorting override.
    void SetContent(std::optional<Vantu::UI::Hashtable> content) override;
    /// States 0 to 2: the social-login success, success-with-reload and failure messages.
    bool ShowPopupPreview(int index) override;
    void ShowPreviewOne() { ShowPopupPreview(0); }
    void ShowPreviewTwo() { ShowPopupPreview(1); }
    void ShowPreviewThree() { ShowPopupPreview(2); }
};
