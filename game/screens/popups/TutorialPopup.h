#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/ui/localisation/LocalizedText.h"
#include "framework/ui/popups/Popup.h"
#include "level/runtime/ITutorialPopup.h"

/// The tutorial card: the picture and the description of one kind of tutorial, taken from its
/// table; closing it runs the opener's action first.
class TutorialPopup : public Vantu::UI::Popup, public VurOzaCore::ITutorialPopup
{
public:
    struct Tutorial
    {
        int32_t type = 0;
        std::shared_ptr<engine::Sprite> sprite;
        std::string descriptionKey;
    };

    // Wired by content; may be null.
    engine::Ref<engine::Image> m_image;
    engine::Ref<Vantu::UI::LocalizedText> m_text;
    std::vector<Tutorial> m_tutorials;

    /// The first entry of type sets the picture and the text (none leaves both as they are).
    void Setup(int32_t type, std::function<void()> callback) override;
    /// Runs the kept action (once), then closes.
    void Close() override;
    /// Shows entry index without an action; false outside the table.
    bool ShowPopupPreview(int index) override;

private:
    std::function<void()> m_callback;
};
