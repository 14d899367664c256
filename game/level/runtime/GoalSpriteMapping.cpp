/*
 * Looks up a goal's picture by template guid, then by colour when several entries share that guid.
 */
#include "level/runtime/GoalSpriteMapping.h"

#include <algorithm>

namespace VurOzaCore
{

std::shared_ptr<engine::Sprite> GoalSpriteMapping::GetGoalSprite(std::string_view guid, int id) const
{
    std::vector<const GuidSpriteRef*> ofGuid;
    for (const GuidSpriteRef& entry : guidSpriteMapping)
    {
        if (entry.guid == guid)
        {
            ofGuid.push_back(&entry);
        }
    }
    if (ofGuid.empty())
    {
        return nullptr;
    }
    // A lone entry is used whatever its id: asking for id 3 returns it even if it is listed under
    // 5.
    if (id < 0 || ofGuid.size() == 1)
    {
        return ofGuid.front()->sprite;
    }
    auto match =
        std::find_if(ofGuid.begin(), ofGuid.end(), [id](const GuidSpriteRef* entry) { return entry->id == id; });
    return match == ofGuid.end() ? nullptr : (*match)->sprite;
}

} // namespace VurOzaCore
