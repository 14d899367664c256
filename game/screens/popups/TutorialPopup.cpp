/*
 * Fills the card from the list of tutorials and runs the kept callback when the card closes; the
 * preview goes through the same Setup.
 */
#include "screens/popups/TutorialPopup.h"

#include <algorithm>
#include <utility>

void TutorialPopup::Setup(TutorialType type, Action callback)
{
    const auto found = std::find_if(m_tutorials.begin(), m_tutorials.end(),
                                    [type](const Tutorial& tutorial) { return tutorial.type == type; });
    if (found != m_tutorials.end())
    {
        if (engine::Image* image = m_image.Get())
        {
            image->SetSprite(found->sprite);
        }
        if (Vantu::UI::LocalizedTextMeshProText* text = m_text.Get())
        {
            text->SetText(found->descriptionKey);
        }
    }
    // Kept even when the list lacks the type, so the close still calls back.
    m_callback = std::move(callback);
}

void TutorialPopup::Close()
{
    // The member is emptied before the call, so a second Close, even one made by the callback
    // itself, does not run it again.
    if (Action callback = std::exchange(m_callback, nullptr))
    {
        callback();
    }
    Popup::Close();
}

bool TutorialPopup::ShowPopupPreview(int index)
{
    if (index < 0 || index >= static_cast<int>(m_tutorials.size()))
    {
        return false;
    }
    Setup(m_tutorials[static_cast<std::size_t>(index)].type, nullptr);
    return true;
}
