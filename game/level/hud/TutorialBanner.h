#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"

namespace VurOzaCore
{

/// The banner a power-up shows while it explains itself: picture, title and description by id.
class TutorialBanner : public Vantu::MonoBehaviour
{
public:
    struct Tutorial
    {
        std::string id;
        std::shared_ptr<engine::Sprite> sprite;
        std::string titleKey;
        std::string descriptionKey;
    };

    // Wired by content; may be null.
    engine::Ref<engine::Image> m_image;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> m_title;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> m_description;
    std::vector<Tutorial> m_tutorials;

    /// Shows the entry of tutorialID (the last equal entry wins); nothing changes without one.
    void Setup(const std::string& tutorialID);
};

} // namespace VurOzaCore
