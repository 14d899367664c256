/*
 * Keeps the optional list of camera stops, creating it only when mutable access or an append needs
 * it.
 */
#include "level/data/LevelCameraData.h"

namespace VurOzaCore
{

std::vector<LevelCameraData::Waypoint>& LevelCameraData::Waypoints()
{
    if (!waypoints)
    {
        waypoints.emplace();
    }
    return *waypoints;
}

const std::vector<LevelCameraData::Waypoint>& LevelCameraData::Waypoints() const
{
    // One shared empty list, so the reference returned stays valid and reading creates nothing.
    static const std::vector<Waypoint> NONE;
    return waypoints ? *waypoints : NONE;
}

void LevelCameraData::AddWaypoint(float depth)
{
    Waypoints().push_back(Waypoint{depth, depth - 3.0f});
}

void LevelCameraData::RemoveLastWaypoint()
{
    if (waypoints && !waypoints->empty())
    {
        waypoints->pop_back();
    }
}

} // namespace VurOzaCore
