#pragma once

#include <vector>

#include "board/PlayAreaBounds.h"
#include "engine/core/Vector3.h"
#include "level/data/LevelGoalsData.h"

namespace engine
{
class GameObject;
struct Template;
class Transform;
} // namespace engine

namespace VurOzaCore
{

class ILevelCamera;
class LevelObject;
class PrefabManager;
class SpawnDefinitions;
class SpawnableSpawner;

/// What the board asks of the level root. The level runtime's root implements it, so that the board
/// stands below the level runtime.
class ILevelRoot
{
public:
    /// The spawn point of a level without a spawn curve.
    static engine::Vector3 DefaultSpawnPosition() { return {0.0f, 3.0f, 0.0f}; }

    virtual ~ILevelRoot() = default;

    /// Whether the level is being played (started and not yet ended).
    virtual bool IsLevelRunning() const { return true; }
    /// Whether the player may make a move now.
    virtual bool CanMakeMove() = 0;
    /// Above max(spawn y, camera y + 5), or (unless allowBelow) below the last waypoint - 5; the
    /// limits are taken once a frame.
    virtual bool IsGameObjectOutOfBounds(const engine::GameObject& object, bool allowBelow) = 0;
    /// This frame's limits: IsGameObjectOutOfBounds answers GetBounds().IsOutside(object's world y,
    /// allowBelow), so a walk over many objects asks once.
    virtual PlayAreaBounds GetBounds() = 0;
    /// The spawn point for the camera's current place.
    virtual engine::Vector3 GetSpawnPosition() = 0;
    /// The forward direction at the spawn point; zero without a spawn curve.
    virtual engine::Vector3 GetSpawnDirection() = 0;
    /// Gives an object made during play (its rigid body, if any) the level's speed cap.
    virtual void AddVelocityLimiter(engine::GameObject& object) = 0;
    /// The play area's layer root: the parent of objects made during play.
    virtual engine::Transform* GetPlayAreaRoot() const = 0;

    /// The level's services; each may be null.
    virtual SpawnableSpawner* GetSpawner() const = 0;
    virtual SpawnDefinitions* GetSpawnDefinitions() = 0;
    virtual ILevelCamera* GetLevelCamera() = 0;
    virtual PrefabManager* GetPrefabManager() const = 0;
    /// The placed object of an instance id, or null; none in a root without placed objects.
    virtual LevelObject* FindLevelObject(int /*instanceId*/) const { return nullptr; }
    /// The placed objects by instance id; none in a root without placed objects.
    virtual std::vector<LevelObject*> GetLevelObjects() const { return {}; }
    /// The parent of the layer roots; null in a root without layers.
    virtual engine::Transform* GetLevelObjectsRoot() const { return nullptr; }
    /// An object of the template made during play in the play area at a world position and registered
    /// as a level object; null (nothing left behind) without a template or a LevelObject on it, and in a
    /// root without placed objects.
    virtual engine::GameObject* InstantiatePrefabToLevel(const engine::Template* /*prefab*/,
                                                         engine::Vector3 /*position*/)
    {
        return nullptr;
    }
    /// Registers an object made during play as a level object under a new instance id; false when it
    /// has no LevelObject, and in a root without placed objects.
    virtual bool InitializeLevelObject(const engine::Template* /*prefab*/, engine::GameObject& /*object*/)
    {
        return false;
    }
    /// The goals as they stand in play; null before a level is loaded or without goals.
    virtual const LevelGoalsData* GetLiveGoals() const { return nullptr; }
};

} // namespace VurOzaCore
