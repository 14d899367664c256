#pragma once

namespace VurOzaCore
{

/// What the board asks of the level camera; the level runtime's camera implements it.
class ILevelCamera
{
public:
    /// GetCurrentWaypointLowestPos without a current waypoint.
    static constexpr float NO_WAYPOINT_LOWEST_POS = -3.0f;

    virtual ~ILevelCamera() = default;
    /// Whether the camera is gliding between two waypoints.
    virtual bool IsCameraMoving() const = 0;
    /// Whether the pre-level preview scroll is over.
    virtual bool IsPreviewCompleted() const = 0;
    /// The lowest y the camera shows from its current waypoint (NO_WAYPOINT_LOWEST_POS without one).
    virtual float GetCurrentWaypointLowestPos() const = 0;
};

} // namespace VurOzaCore
