/*
 * Answers questions about the booster list without changing it, skipping references whose object
 * is gone.
 */
#include "board/BoosterManager.h"

#include <algorithm>

namespace VurOzaCore
{

int BoosterManager::BoosterCount() const
{
    return static_cast<int>(
        std::count_if(boosters.begin(), boosters.end(), [](const auto& booster) { return booster != nullptr; }));
}

float BoosterManager::GetLowestBoosterPosition() const
{
    // Starting at 0 caps the result: heights 2 and 5 give 0, 2 and -3 give -3.
    float lowest = 0.0f;
    for (const engine::Ref<engine::GameObject>& booster : boosters)
    {
        if (const engine::GameObject* object = booster.Get())
        {
            lowest = std::min(lowest, object->GetTransform().GetPosition().y);
        }
    }
    return lowest;
}

} // namespace VurOzaCore
