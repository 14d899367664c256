#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/IBlastable.h"
#include "board/ICleanable.h"
#include "board/IData.h"
#include "board/ILevelReferencer.h"
#include "board/ILevelRoot.h"
#include "board/balls/Interactable.h"
#include "board/services/CollisionSoundGate.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/physics/IPhysicsCallbacks2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/events/GameEvent.h"
#include "level/data/DestroyableData.h"

namespace VurOzaCore
{

/// An obstacle that a neighbouring match of its colour (when the record allows) or any blast breaks.
/// It breaks once a life: a second request before it comes back from its pool or the spawner does
/// nothing. Breaking posts its material's sound, bursts, returns the object, runs onDestroyed once and
/// raises the destroyed event with its template guid.
class Destroyable : public Interactable,
                    public IData<DestroyableData>,
                    public IBlastable,
                    public ICleanable,
                    public ILevelReferencer,
                    public engine::IPhysicsCallbacks2D
{
public:
    using DestroyableData = VurOzaCore::DestroyableData;

    /// A highlight pulse fades in over half of it and out over the other half.
    static constexpr float highlightPulseDuration = 0.4f;
    static constexpr int HIGHLIGHT_SORTING_LIFT = 5;

    // Wired by content; each may be null.
    engine::Ref<Vantu::GameEvent> onDestroyedEvent;
    const engine::Template* m_destroyParticles = nullptr;
    engine::Ref<engine::SpriteRenderer> m_renderer;
    engine::Ref<engine::SpriteRenderer> m_highlightRenderer;

    bool m_hasManualCleanUpRoutine = false;
    bool m_destroyWhenOutOfView = true;
    /// Whether DestroySelf raises the destroyed event.
    bool m_callOnDestroyedEvent = true;
    /// Loudness per unit of speed and cooldown of the collision sound.
    CollisionSoundGate collisionSound;

    /// Run once when the object breaks, then cleared: subscribers subscribe again for a new life.
    std::vector<std::function<void()>> onDestroyed;
    /// Reserved as the target of an effect in flight.
    bool Selected = false;

    DestroyableData& Data() override { return m_data; }
    /// Takes the record's match flag and colour, then refreshes the looks.
    void SetData(const DestroyableData& data) override;
    /// Switches the body's simulation on: placed destroyables stay still until the level is loaded.
    void LevelDataLoaded(ILevelRoot& level) override;

    ILevelRoot* Level() const override { return m_level.Get(); }
    void SetLevel(ILevelRoot* level) override { m_level = level; }

    bool DestroyedByMatch() const { return m_destroyedByMatch; }
    void SetDestroyedByMatch(bool value) { m_destroyedByMatch = value; }
    /// The colour; -1 for none.
    int MatchIndex() const { return m_matchIndex; }
    /// Sets the colour and refreshes the looks.
    virtual void SetMatchIndex(int value);
    engine::Rigidbody2D* RigidBody2D() const { return m_rigidBody.Get(); }
    /// Broken in this life and not yet back.
    bool IsDestroyed() const { return m_destroyed; }

    /// Breaks with a match flag and a colour of -1 or c.
    void OnMatchInNeighbor(int matchIndex) override;
    /// Breaks whatever the colour and flag.
    void OnBlast() override;
    /// Breaks the object (once a life).
    virtual void DestroySelf();
    /// Raises the destroyed event with prefabGuid and no colour; nothing for an empty guid or without
    /// a channel.
    virtual void RaiseDestroyedEvent(const std::string& prefabGuid);
    /// Restores what a kind needs for its next life; runs on either way back.
    virtual void OnReset() {}
    /// Templates the pre-warmer puts into the pools; none here.
    virtual std::vector<const engine::Template*> GetPrewarmedObjects() { return {}; }
    /// The destruction burst; the arguments are not used.
    virtual std::vector<const engine::Template*> GetPrewarmedParticles(int index, int extraIndex);
    /// Fades the highlight in and out once; nothing without one or while one shows.
    void PulseHighlight();

    bool HasManualCleanUpRoutine() const override { return m_hasManualCleanUpRoutine; }
    bool DestroyWhenOutOfView() const override { return m_destroyWhenOutOfView; }
    /// Destroys the object at once, without sound, burst or event.
    void CleanUp() override;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    /// Plays the collision sound for a hit at speed, under the loudness threshold and cooldown.
    void PlayCollisionSound(float speed);

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnEnable() override;
    /// Refreshes what shows the colour; nothing in the base.
    virtual void UpdateVisuals() {}
    /// The object's template guid: its level object's record, else its spawnable's; empty otherwise.
    std::string PrefabGuidOfObject() const;
    /// The destroyed event's payload for guid and colour.
    void RaiseDestroyed(const std::string& prefabGuid, int matchIndex, bool restartLevelFailCounter);

private:
    engine::Routine HighlightPulse();

    DestroyableData m_data;
    bool m_destroyedByMatch = false;
    int m_matchIndex = -1;
    bool m_destroyed = false;
    engine::InterfaceRef<ILevelRoot> m_level;
    engine::Ref<engine::Rigidbody2D> m_rigidBody;
};

} // namespace VurOzaCore
