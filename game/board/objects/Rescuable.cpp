/*
 * Takes an object off the board when it reaches a rescue area, or without a rescue when it is
 * cleaned up. Both ways end in the same removal, through the spawner if it still exists. A flag
 * reset by Init limits the rescue, with its sounds and announcement, to once a life, and
 * collisions play a sound when the gate lets them.
 */
#include "board/objects/Rescuable.h"

#include "board/balls/SpawnableSpawner.h"
#include "board/services/BoardAudio.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision2D.h"
#include "framework/audio/GameSpecificAudio.h"
#include "framework/audio/MorvuAudio.h"

namespace VurOzaCore
{
namespace
{
constexpr const char* EGG_RESCUED = "material/egg_rescued";
}

void Rescuable::Init(SpawnableSpawner& spawner)
{
    m_spawner = &spawner;
    m_rescued = false;
}

bool Rescuable::OnRescueAreaReached()
{
    // Already rescued in this life: the area's next trigger contact of the same body.
    if (m_rescued)
    {
        return false;
    }
    engine::GameObject& object = GetGameObject();
    // Posted before the removal, while the object is still on the board to carry the sound.
    BoardAudio::PostOn(m_rescued_audio_event.empty()
                           ? AudioWrappers::GameSpecificAudio::getRescuedAudioEventForGameObject(object)
                           : m_rescued_audio_event,
                       object);
    Remove();
    MorvuAudio::Announce(MorvuAudio::GameEventType::RESCUABLE_RESCUED, 1.0);
    BoardAudio::Post(EGG_RESCUED);
    m_rescued = true;
    return true;
}

void Rescuable::CleanUp()
{
    Remove();
}

void Rescuable::Remove()
{
    if (SpawnableSpawner* spawner = m_spawner.Get())
    {
        spawner->DestroySpawnable(*this);
        return;
    }
    GetRuntime().Destroy(&GetGameObject());
}

void Rescuable::OnCollisionEnter2D(const engine::Collision2D& collision)
{
    engine::GameObject& object = GetGameObject();
    if (!collisionSound.TryPlay(object, collision.relativeVelocity.Magnitude()))
    {
        return;
    }
    // An object whose rescue sound is the egg's gets the egg collision sound; others, including
    // those with an empty event, use the one looked up for the object.
    BoardAudio::PostCollision(m_rescued_audio_event == EGG_RESCUED
                                  ? std::string("material/egg_collision")
                                  : AudioWrappers::GameSpecificAudio::getCollisionAudioEventForGameObject(object),
                              object, collisionSound);
}

} // namespace VurOzaCore
