#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Image.h"
#include "framework/kernel/MonoBehaviour.h"

/// The win celebration's confetti: paper pieces (images the template makes, each tinted its colour)
/// thrown up from the burst's centre; they spin, fall and fade out within Lifetime seconds of game
/// time, then hide. Each burst draws its throws from Seed, so every burst is alike.
class ConfettiBurst : public Vantu::MonoBehaviour
{
public:
    /// The pieces, built inactive; shown only during a burst.
    std::vector<engine::Ref<engine::Image>> Pieces;
    std::uint32_t Seed = 30;
    float Lifetime = 2.4f;
    /// UI units a second: the fastest throw, and the pull down.
    float Speed = 1400.0f;
    float Gravity = 1600.0f;

    /// Throws every piece from the centre again.
    void Burst();
    bool IsPlaying() const { return m_playing; }

protected:
    void OnUpdate() override;

private:
    struct Flight
    {
        engine::Vector2 position;
        engine::Vector2 velocity;
        float angle = 0.0f;
        float spin = 0.0f;
        engine::Color colour;
    };
    void Hide();

    std::vector<Flight> m_flights;
    float m_age = 0.0f;
    bool m_playing = false;
};
