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
    static const std::vector<Waypoint> NONE;
    return waypoints ? *waypoints : NONE;
}

} // namespace VurOzaCore
