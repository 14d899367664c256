#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "framework/ui/popups/Popup.h"

namespace Networking
{
class ServerRequestHandler;
}

/// The profile editor: the display name, typed or drawn anew, sent to the game server and stored
/// only once the server took it.
class EditProfilePopup : public Vantu::UI::Popup
{
public:
    // Wired by content; may be null.
    engine::Ref<engine::Image> m_profilePic;
    engine::Ref<engine::InputField> m_profileName;
    Networking::ServerRequestHandler* ServerRequestHandler = nullptr;

    void Init(Vantu::UI::PopupHost& host, std::optional<Vantu::UI::Hashtable> content) override;
    /// The picture has no behaviour.
    void EditPic() {}
    /// Draws a new name into the text.
    void RandomiseName();
    /// Sends the typed name; stores it and closes on success, shows the network error otherwise.
    void Save();

    bool IsSaving() const { return m_saving; }

private:
    bool m_saving = false;
};
