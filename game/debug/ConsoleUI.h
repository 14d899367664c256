#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

class ConsoleLog;

/// The log console's panel over the game: F1 (or the toggle button) opens and closes it; while it
/// shows, its list reads the newest entries, one row a line, markup shown as written. The toggle
/// button reads "L" while the panel is hidden and "X" while it shows, and turns red when an error
/// arrived unseen.
class ConsoleUI : public MonoBehaviour
{
public:
    // Wired by content; the button parts may be null.
    engine::Ref<ConsoleLog> m_console;
    engine::Ref<engine::GameObject> m_panel;
    engine::Ref<engine::Text> m_listText;
    engine::Ref<engine::Text> m_buttonText;
    engine::Ref<engine::Image> m_buttonImage;

    /// Opens or closes the panel.
    void Toggle();
    /// Colours the toggle button red (an unseen error) or white, keeping its alpha.
    void SetError(bool hasError);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Refresh();

    /// Entries received when the list was last written; none while it is stale.
    std::optional<std::size_t> m_shownReceived;
};

} // namespace Vantu
