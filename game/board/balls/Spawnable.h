#pragma once

#include <string>

#include "board/balls/InsideBoundsMark.h"
#include "board/balls/SleepWatch.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/IRigidbodyCallbacks2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

class SpawnableSpawner;

/// Base of every physical board object the spawner or the level file puts into the play area
/// (balls, boosters, hummingbirds, rescuables, spawned destroyables): its kind, colour or spawn
/// index, template guid, rigid body, an upright child and a timed highlight. While its body sleeps
/// and no highlight time runs, its late update rests (nothing moves it) until the body wakes.
class Spawnable : public Vantu::MonoBehaviour, public engine::IRigidbodyCallbacks2D
{
public:
    enum class SpawnableType : int
    {
        Matchable = 0,
        Rescuable = 1,
        Destroyable = 2,
        Booster = 3,
        Blastable = 4,
    };

    // Wired by content; may be null.
    /// A child kept upright while the body rolls; may be null.
    engine::Ref<engine::Transform> fixedRotation;
    /// The highlight sprite; may be null.
    engine::Ref<engine::SpriteRenderer> highlightRenderer;

    /// For a ball its colour index.
    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    SpawnableType Type() const { return m_type; }
    void SetType(SpawnableType type) { m_type = type; }
    int SpawnIndex() const { return m_spawnIndex; }
    void SetSpawnIndex(int spawnIndex) { m_spawnIndex = spawnIndex; }
    const std::string& PrefabGuid() const { return m_prefabGuid; }
    void SetPrefabGuid(std::string prefabGuid) { m_prefabGuid = std::move(prefabGuid); }
    /// The object's own rigid body, fetched when it is enabled; null without one.
    engine::Rigidbody2D* RigidBody2D() const { return m_rigidBody2D.Get(); }
    /// True for objects placed by the level file until they have come into view.
    bool IsPrePlaced() const { return m_isPrePlaced; }
    void SetPrePlaced(bool isPrePlaced) { m_isPrePlaced = isPrePlaced; }
    /// The template of the burst played when the object pops; may be null.
    const engine::Template* Particles() const { return m_destroyParticle; }
    void SetParticles(const engine::Template* particles) { m_destroyParticle = particles; }
    float HighlightTimeLeft() const { return m_highlightTimeLeft; }
    /// Counts the object's uses: it grows each time the object is enabled (taken from its pool), so
    /// a late callback can tell a reused object from the one it was meant for.
    unsigned UseCount() const { return m_useCount; }
    /// Kept by the spawner's per-frame out-of-bounds walk.
    InsideBoundsMark& BoundsMark() { return m_boundsMark; }

    /// Hooks a spawned object (not a ball) to the board once placed; empty here.
    virtual void Init(SpawnableSpawner& spawner);
    /// Shows or hides the highlight sprite; nothing without one or when it already is so.
    virtual void ShowHighlight(bool enable);
    /// Shows the highlight for duration seconds of game time (a later call restarts the time).
    void HighlightFor(float duration);
    void OnBecameAwake() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    /// Counts a timed highlight down and hides it when its time is up.
    void UpdateHighlight();
    /// Whether a highlight shows with time left to count down.
    bool HighlightCounting() const;

private:
    SpawnableType m_type = SpawnableType::Matchable;
    int m_index = 0;
    int m_spawnIndex = 0;
    std::string m_prefabGuid;
    engine::Ref<engine::Rigidbody2D> m_rigidBody2D;
    bool m_isPrePlaced = false;
    const engine::Template* m_destroyParticle = nullptr;
    float m_highlightTimeLeft = 0.0f;
    unsigned m_useCount = 0;
    SleepWatch m_lateUpdateWatch;
    InsideBoundsMark m_boundsMark;
};

} // namespace VurOzaCore
