/*
 * Picks a jelly's sprite and burst particles from its match index and plays the squash that
 * answers a hit. A collision passes the hitting body's speed to Wobble, which swaps the running
 * coroutine for a new one that scales the sprite's transform over several frames. The sprite is
 * looked up again after each wait, since it may be gone by then.
 */
#include "board/objects/Jelly.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "engine/physics/Collision2D.h"

namespace VurOzaCore
{

void Jelly::UpdateVisuals()
{
    const int colour = MatchIndex();
    if (colour < 0)
    {
        return;
    }
    if (!m_colorParticles.empty())
    {
        // The index wraps around the list: with 4 entries, colour 5 takes entry 1.
        m_destroyParticles = m_colorParticles[static_cast<std::size_t>(colour) % m_colorParticles.size()];
    }
    engine::SpriteRenderer* sprite = m_sprite.Get();
    if (sprite != nullptr && !m_colorSprites.empty())
    {
        sprite->SetSprite(m_colorSprites[static_cast<std::size_t>(colour) % m_colorSprites.size()]);
    }
}

void Jelly::RaiseDestroyedEvent(const std::string& prefabGuid)
{
    RaiseDestroyed(prefabGuid, MatchIndex(), false);
}

void Jelly::OnCollisionEnter2D(const engine::Collision2D& collision)
{
    const engine::Rigidbody2D* body =
        collision.gameObject ? collision.gameObject->GetComponentInParent<engine::Rigidbody2D>() : nullptr;
    if (body == nullptr)
    {
        return;
    }
    const float speed = body->GetVelocity().Magnitude();
    if (speed > MIN_WOBBLE_SPEED)
    {
        Wobble(speed);
    }
}

void Jelly::Wobble(float magnitude)
{
    if (!GetGameObject().ActiveInHierarchy())
    {
        return;
    }
    StopCoroutine(m_wiggleCoroutine);
    m_wiggleCoroutine = StartCoroutine(WobbleRoutine(magnitude));
}

engine::Routine Jelly::WobbleRoutine(float magnitude)
{
    // Half the speed, capped at 0.125: the cap is reached at speed 0.25, while a hit at 0.22 gives
    // 0.11.
    const float flex = std::min(MAX_FLEX, 0.5f * magnitude);
    const engine::Vector3 steps[] = {
        {1.0f + flex, 1.0f - flex, 1.0f}, {1.0f + flex, 1.0f + flex, 1.0f}, {1.0f, 1.0f, 1.0f}};
    const engine::Time& time = GetRuntime().GetTime();
    for (const engine::Vector3& target : steps)
    {
        engine::SpriteRenderer* sprite = m_sprite.Get();
        if (sprite == nullptr)
        {
            co_return;
        }
        engine::Transform& shape = sprite->GetTransform();
        // Starting from the present scale lets a wobble that interrupts another go on from the
        // half-squashed shape without a jump.
        const engine::Vector3 from = shape.GetLocalScale();
        for (float t = 0.0f; t < WOBBLE_STEP_SECONDS;)
        {
            co_await engine::NextFrame{};
            // A long frame can carry t past the step length; the min below then holds k at 1, so
            // the step still ends exactly on its target.
            t += time.DeltaTime();
            // Ease in-out sine.
            const float k =
                -(std::cos(std::numbers::pi_v<float> * std::min(1.0f, t / WOBBLE_STEP_SECONDS)) - 1.0f) / 2.0f;
            if (engine::SpriteRenderer* shown = m_sprite.Get())
            {
                shown->GetTransform().SetLocalScale(from + (target - from) * k);
            }
        }
        co_await engine::WaitForSeconds{WOBBLE_STEP_SECONDS};
    }
}

} // namespace VurOzaCore
