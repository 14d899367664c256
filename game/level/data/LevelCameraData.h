#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "engine/io/JsonRecord.h"

namespace VurOzaCore
{

/// The camera's stops down a level.
class LevelCameraData
{
public:
    /// One camera stop.
    struct Waypoint
    {
        /// The y position of the stop.
        float depth = 0.0f;
        /// Written by the editor as depth - 3; the game does not read it.
        float triggerDepth = 0.0f;

        friend constexpr auto JsonFields(engine::JsonTag<Waypoint>)
        {
            return std::tuple{engine::JsonMember("depth", &Waypoint::depth),
                              engine::JsonMember("triggerDepth", &Waypoint::triggerDepth)};
        }
    };

    /// The stops from the top down; created empty on first access.
    std::vector<Waypoint>& Waypoints();
    /// The stops; empty when none were ever created.
    const std::vector<Waypoint>& Waypoints() const;
    void SetWaypoints(std::vector<Waypoint> value) { waypoints = std::move(value); }
    /// Editor: appends a stop at `depth` with its trigger depth 3 above it (depth - 3).
    void AddWaypoint(float depth);
    /// Editor: removes the last stop; nothing without one.
    void RemoveLastWaypoint();

    std::optional<std::vector<Waypoint>> waypoints;

    friend constexpr auto JsonFields(engine::JsonTag<LevelCameraData>)
    {
        return std::tuple{engine::JsonMember("waypoints", &LevelCameraData::waypoints)};
    }
};

} // namespace VurOzaCore
