#pragma once

#include "framework/ui/popups/Popup.h"

/// A popup that calls back once it starts closing, however often it is asked to close.
class GenericCallbackPopup : public Vantu::UI::Popup
{
public:
    Action callback;

    /// The base routing, then the content's sorting override.
    void SetContent(std::optional<Vantu::UI::Hashtable> content) override;
    /// The base close; when that starts the disappearing, the callback runs.
    void Close() override;
    void OnDisappearing() override;

private:
    bool m_closeStarted = false;
};
