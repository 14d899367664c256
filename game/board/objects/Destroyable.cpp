/*
 * Breaks an obstacle at most once per life and gives the feedback around it. A neighbouring match
 * or a blast ends in DestroySelf, which posts the sound, emits the burst, hands the object back,
 * and then runs the callbacks and raises the event. OnEnable clears the destroyed flag, so a
 * reused object can break again. The highlight pulse runs beside this as a coroutine, and
 * collision sounds pass through their own gate.
 */
#include "board/objects/Destroyable.h"

#include <algorithm>

#include "board/balls/Spawnable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/services/BoardAudio.h"
#include "board/services/LevelObject.h"
#include "board/services/ParticleManager.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision2D.h"
#include "framework/audio/GameSpecificAudio.h"
#include "framework/pools/GameObjectPool.h"
#include "level/data/GameplayEventPayloads.h"

namespace VurOzaCore
{

namespace
{
// Casts sideways from the interface to the component that implements it, to reach its sibling
// components. A null level, or one that is not a component, gives null, so callers need no check
// of their own.
ParticleManager* ParticlesOf(ILevelRoot* level)
{
    auto* root = dynamic_cast<engine::Component*>(level);
    return root ? root->GetComponent<ParticleManager>() : nullptr;
}
} // namespace

void Destroyable::OnAwake()
{
    m_rigidBody = GetComponent<engine::Rigidbody2D>();
    // Placed ones wait for the whole level; spawned ones (no level object) fall in at once.
    engine::Rigidbody2D* body = m_rigidBody.Get();
    if (body != nullptr && GetComponent<LevelObject>() != nullptr)
    {
        body->SetSimulated(false);
    }
}

void Destroyable::OnStart()
{
    if (engine::SpriteRenderer* highlight = m_highlightRenderer.Get())
    {
        // PulseHighlight takes an enabled highlight for a running pulse, so one left on here would
        // block every later pulse.
        highlight->SetEnabled(false);
    }
    UpdateVisuals();
}

void Destroyable::OnEnable()
{
    // A new life: taken again from the pool or the spawner.
    m_destroyed = false;
    Selected = false;
}

void Destroyable::SetData(const DestroyableData& data)
{
    m_data = data;
    m_destroyedByMatch = data.destroyedByMatch;
    // Comes last because it calls UpdateVisuals, and an override then sees the new record and
    // flag.
    SetMatchIndex(data.matchIndex);
}

void Destroyable::SetMatchIndex(int value)
{
    m_matchIndex = value;
    UpdateVisuals();
}

void Destroyable::LevelDataLoaded(ILevelRoot& level)
{
    // A level already given through SetLevel is kept.
    if (!m_level)
    {
        m_level = &level;
    }
    if (engine::Rigidbody2D* body = m_rigidBody.Get())
    {
        body->SetSimulated(true);
    }
}

void Destroyable::OnMatchInNeighbor(int matchIndex)
{
    // With the flag set, colour 2 breaks for a match of 2 but not of 3, and colour -1 breaks for
    // either.
    if (m_destroyedByMatch && (m_matchIndex < 0 || m_matchIndex == matchIndex))
    {
        DestroySelf();
    }
}

void Destroyable::OnBlast()
{
    DestroySelf();
}

void Destroyable::DestroySelf()
{
    if (m_destroyed)
    {
        return;
    }
    // Set before any outside call, so a callback that leads back into DestroySelf stops at the
    // check above.
    m_destroyed = true;
    engine::GameObject& object = GetGameObject();
    BoardAudio::PostOn(AudioWrappers::GameSpecificAudio::getDestructionAudioEventForGameObject(object), object);
    ILevelRoot* level = Level();
    if (ParticleManager* particles = ParticlesOf(level); particles != nullptr && m_destroyParticles != nullptr)
    {
        particles->EmitParticles(m_destroyParticles, GetTransform().GetPosition());
    }
    // Taken before the object goes back, which may clear its records.
    const std::string guid = m_callOnDestroyedEvent ? PrefabGuidOfObject() : std::string();
    if (auto* spawnable = GetComponent<Spawnable>())
    {
        // The reset runs before the object is handed over, in both branches, so it goes back
        // already prepared for its next life.
        OnReset();
        if (SpawnableSpawner* spawner = level ? level->GetSpawner() : nullptr)
        {
            spawner->DestroySpawnable(*spawnable);
        }
    }
    else
    {
        OnReset();
        Vantu::GameObjectPool::Dispose(&object);
    }
    std::vector<std::function<void()>> callbacks;
    // The list is moved out before it runs. A callback that subscribes again then adds to the
    // emptied member, which neither disturbs this loop nor runs before the next break.
    callbacks.swap(onDestroyed);
    for (const std::function<void()>& callback : callbacks)
    {
        callback();
    }
    if (m_callOnDestroyedEvent)
    {
        RaiseDestroyedEvent(guid);
    }
}

std::string Destroyable::PrefabGuidOfObject() const
{
    if (auto* levelObject = GetComponent<LevelObject>())
    {
        return levelObject->Data().PrefabGuid();
    }
    if (auto* spawnable = GetComponent<Spawnable>())
    {
        return spawnable->PrefabGuid();
    }
    return {};
}

void Destroyable::RaiseDestroyedEvent(const std::string& prefabGuid)
{
    RaiseDestroyed(prefabGuid, -1, false);
}

void Destroyable::RaiseDestroyed(const std::string& prefabGuid, int matchIndex, bool restartLevelFailCounter)
{
    Vantu::GameEvent* channel = onDestroyedEvent.Get();
    if (prefabGuid.empty() || channel == nullptr)
    {
        return;
    }
    const engine::Vector3 position = GetTransform().GetPosition();
    VurOzaCore::DestroyableDestroyed payload = VurOzaCore::DestroyableDestroyed::Create(
        prefabGuid, matchIndex, {position.x, position.y}, restartLevelFailCounter);
    channel->Raise(this, payload);
}

std::vector<const engine::Template*> Destroyable::GetPrewarmedParticles(int /*index*/, int /*extraIndex*/)
{
    return {m_destroyParticles};
}

void Destroyable::CleanUp()
{
    // Bypasses DestroySelf, so the object does not return to its pool or spawner and the
    // onDestroyed callbacks are not run from here.
    GetRuntime().DestroyImmediate(&GetGameObject());
}

void Destroyable::PulseHighlight()
{
    engine::SpriteRenderer* highlight = m_highlightRenderer.Get();
    // An enabled highlight marks a running pulse. Dropping the request here keeps the sorting
    // orders from being lifted a second time.
    if (highlight == nullptr || highlight->IsEnabled() || !GetGameObject().ActiveInHierarchy())
    {
        return;
    }
    StartCoroutine(HighlightPulse());
}

engine::Routine Destroyable::HighlightPulse()
{
    // Kept as checked references because a renderer may be destroyed during the waits below.
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
    for (engine::SpriteRenderer* renderer : GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
    {
        renderers.emplace_back(renderer);
        // Each renderer gets the same lift, so the parts keep their order among themselves. It is
        // undone by subtraction, which preserves changes others make to the order meanwhile.
        renderer->SetSortingOrder(renderer->GetSortingOrder() + HIGHLIGHT_SORTING_LIFT);
    }
    engine::SpriteRenderer* highlight = m_highlightRenderer.Get();
    highlight->SetEnabled(true);
    const engine::Color colour = highlight->GetColor();
    const float half = highlightPulseDuration / 2.0f;
    // Looks the highlight up on each call, since it may vanish between frames. With a half of 0.2
    // s, t = 0.05 gives alpha 0.25, and an overshoot to t = 0.21 is clamped to 1.
    auto setAlpha = [this, colour, half](float t) {
        if (engine::SpriteRenderer* shown = m_highlightRenderer.Get())
        {
            shown->SetColor({colour.r, colour.g, colour.b, std::clamp(t / half, 0.0f, 1.0f)});
        }
    };
    const engine::Time& time = GetRuntime().GetTime();
    float t = 0.0f;
    while (t < half)
    {
        setAlpha(t);
        co_await engine::WaitForSeconds{time.DeltaTime()};
        t += time.DeltaTime();
    }
    // Starts from the value the fade-in ended on, overshoot included, so the alpha does not jump
    // at the turn.
    while (t > 0.0f)
    {
        setAlpha(t);
        co_await engine::WaitForSeconds{time.DeltaTime()};
        t -= time.DeltaTime();
    }
    for (const engine::Ref<engine::SpriteRenderer>& renderer : renderers)
    {
        if (renderer)
        {
            renderer->SetSortingOrder(renderer->GetSortingOrder() - HIGHLIGHT_SORTING_LIFT);
        }
    }
    if (engine::SpriteRenderer* shown = m_highlightRenderer.Get())
    {
        // The last alpha set belongs to a t above zero, so switching the renderer off is what
        // finally hides it. It also allows the next pulse.
        shown->SetEnabled(false);
    }
}

void Destroyable::OnCollisionEnter2D(const engine::Collision2D& /*collision*/)
{
    if (const engine::Rigidbody2D* body = m_rigidBody.Get())
    {
        // The speed is the body's own at the time of the callback, not the relative speed of the
        // two colliders.
        PlayCollisionSound(body->GetVelocity().Magnitude());
    }
}

void Destroyable::PlayCollisionSound(float speed)
{
    if (m_rigidBody && collisionSound.TryPlay(GetGameObject(), speed))
    {
        BoardAudio::PostCollision(
            AudioWrappers::GameSpecificAudio::getCollisionAudioEventForGameObject(GetGameObject()), GetGameObject(),
            collisionSound);
    }
}

} // namespace VurOzaCore
