#pragma once

#include <string>

#include "board/ICleanable.h"
#include "board/balls/Spawnable.h"
#include "board/services/CollisionSoundGate.h"
#include "engine/physics/IPhysicsCallbacks2D.h"

namespace VurOzaCore
{

/// An object (an egg) that the player brings down to a rescue area; rescued once a life, it leaves
/// the board with its sound. Out of view it is brought back rather than cleaned up.
class Rescuable : public Spawnable, public ICleanable, public engine::IPhysicsCallbacks2D
{
public:
    /// The rescued sound; empty means the sound of the object's material.
    std::string m_rescued_audio_event;
    CollisionSoundGate collisionSound;

    /// Remembers the spawner and starts a free life.
    void Init(SpawnableSpawner& spawner) override;
    /// Rescues the object: sound, removal, music cue. False when it was rescued already in this life.
    bool OnRescueAreaReached();
    bool IsRescued() const { return m_rescued; }

    bool HasManualCleanUpRoutine() const override { return false; }
    bool DestroyWhenOutOfView() const override { return false; }
    /// Removes the object through its spawner, else destroys it.
    void CleanUp() override;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Remove();

    bool m_rescued = false;
    engine::Ref<SpawnableSpawner> m_spawner;
};

} // namespace VurOzaCore
