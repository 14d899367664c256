#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"

namespace VurOzaCore
{

/// The pictures of goals: the balls' by colour, and those whose target is not a plain ball by template
/// guid (and colour). A shared asset.
class GoalSpriteMapping : public engine::Asset
{
public:
    struct GuidSpriteRef
    {
        std::string guid;
        /// Colour index; -1 for any.
        int id = -1;
        std::shared_ptr<engine::Sprite> sprite;
    };

    /// Picture of goals on balls of any colour.
    std::shared_ptr<engine::Sprite> genericMatchableSprite;
    /// The ball pictures by colour index, for the goal rows of the HUD and the popups.
    std::vector<std::shared_ptr<engine::Sprite>> matchableSprites;
    std::vector<GuidSpriteRef> guidSpriteMapping;

    const std::shared_ptr<engine::Sprite>& GenericMatchableSprite() const { return genericMatchableSprite; }
    /// For id < 0 the first entry of guid; else the only entry of guid, or the first of guid with
    /// that id; null when none qualifies.
    std::shared_ptr<engine::Sprite> GetGoalSprite(std::string_view guid, int id) const;
};

} // namespace VurOzaCore
