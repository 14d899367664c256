/*
 * Copies the picture and text keys of a matching tutorial entry into the banner's widgets, passing
 * over unset ones.
 */
#include "level/hud/TutorialBanner.h"

namespace VurOzaCore
{

void TutorialBanner::Setup(const std::string& tutorialID)
{
    // The search goes on after a match, which is how a later equal id overwrites an earlier one.
    for (const Tutorial& tutorial : m_tutorials)
    {
        if (tutorial.id != tutorialID)
        {
            continue;
        }
        if (engine::Image* image = m_image.Get())
        {
            image->SetSprite(tutorial.sprite);
        }
        if (auto* title = m_title.Get())
        {
            title->SetText(tutorial.titleKey);
        }
        if (auto* description = m_description.Get())
        {
            description->SetText(tutorial.descriptionKey);
        }
    }
}

} // namespace VurOzaCore
