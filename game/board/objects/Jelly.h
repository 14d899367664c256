#pragma once

#include <memory>
#include <vector>

#include "board/objects/Destroyable.h"
#include "engine/render/Sprite.h"

namespace VurOzaCore
{

/// A coloured jelly: shows and bursts in its colour, reports its colour when destroyed, and wobbles
/// when something hits it instead of making a collision sound.
class Jelly : public Destroyable
{
public:
    static constexpr float WOBBLE_STEP_SECONDS = 0.05f;
    static constexpr float MAX_FLEX = 0.125f;
    /// Hits at or below this speed do not wobble.
    static constexpr float MIN_WOBBLE_SPEED = 0.2f;

    // Wired by content; a short or empty list keeps the template's look.
    engine::Ref<engine::SpriteRenderer> m_sprite;
    std::vector<std::shared_ptr<engine::Sprite>> m_colorSprites;
    std::vector<const engine::Template*> m_colorParticles;

    /// Raises the destroyed event with the jelly's colour.
    void RaiseDestroyedEvent(const std::string& prefabGuid) override;
    /// Wobbles by the hitting body's speed.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    /// Stops a running wobble and starts one of the given magnitude.
    void Wobble(float magnitude);
    bool IsWobbling() const { return m_wiggleCoroutine.IsRunning(); }

protected:
    void UpdateVisuals() override;

private:
    engine::Routine WobbleRoutine(float magnitude);

    engine::Coroutine m_wiggleCoroutine;
};

/// A mud area; the level's mud emitter and the hammer find it by its type.
class Mud : public Destroyable
{};

} // namespace VurOzaCore
