#include "screens/popups/TutorialPopup.h"

#include <algorithm>
#include <utility>

void TutorialPopup::Setup(int32_t type, std::function<void()> callback)
{
    const auto entry =
        std::find_if(m_tutorials.begin(), m_tutorials.end(), [type](const Tutorial& t) { return t.type == type; });
    if (entry != m_tutorials.end())
    {
        if (engine::Image* image = m_image.Get())
        {
            image->SetSprite(entry->sprite);
        }
        if (Vantu::UI::LocalizedText* text = m_text.Get())
        {
            text->SetText(entry->descriptionKey);
        }
    }
    m_callback = std::move(callback);
}

void TutorialPopup::Close()
{
    if (std::function<void()> callback = std::exchange(m_callback, nullptr))
    {
        callback();
    }
    Popup::Close();
}

bool TutorialPopup::ShowPopupPreview(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_tutorials.size())
    {
        return false;
    }
    Setup(m_tutorials[static_cast<std::size_t>(index)].type, nullptr);
    return true;
}
