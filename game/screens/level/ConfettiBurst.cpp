#include "screens/level/ConfettiBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace
{
/// A small generator of its own, so that a burst looks the same on every platform.
class Throws
{
public:
    explicit Throws(std::uint32_t seed) : m_state(seed == 0 ? 1u : seed) {}
    /// A value in [low, high).
    float Between(float low, float high)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return low + (high - low) * static_cast<float>(m_state % 10000u) / 10000.0f;
    }

private:
    std::uint32_t m_state;
};

/// The share of the lifetime over which a piece fades out at its end.
constexpr float FADE_SHARE = 0.3f;
constexpr float PI = 3.14159265f;
} // namespace

void ConfettiBurst::Burst()
{
    Throws throws(Seed);
    m_flights.clear();
    for (const engine::Ref<engine::Image>& piece : Pieces)
    {
        Flight flight;
        // Upwards in a fan of 140 degrees, some fast, some slow.
        const float direction = PI * 0.5f + throws.Between(-0.39f, 0.39f) * PI;
        const float speed = Speed * throws.Between(0.45f, 1.0f);
        flight.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
        flight.angle = throws.Between(0.0f, 360.0f);
        flight.spin = throws.Between(-540.0f, 540.0f);
        if (const engine::Image* image = piece.Get())
        {
            flight.colour = image->GetColor();
            flight.colour.a = 1.0f;
        }
        m_flights.push_back(flight);
    }
    m_age = 0.0f;
    m_playing = true;
    for (const engine::Ref<engine::Image>& piece : Pieces)
    {
        if (engine::Image* image = piece.Get())
        {
            image->GetGameObject().SetActive(true);
        }
    }
    RegisterUpdate();
}

void ConfettiBurst::OnUpdate()
{
    const float step = GetRuntime().GetTime().DeltaTime();
    m_age += step;
    if (m_age >= Lifetime)
    {
        Hide();
        return;
    }
    const float alpha = std::clamp((Lifetime - m_age) / (Lifetime * FADE_SHARE), 0.0f, 1.0f);
    for (std::size_t index = 0; index < Pieces.size() && index < m_flights.size(); ++index)
    {
        Flight& flight = m_flights[index];
        // Air slows the throw; the pull down stays.
        flight.velocity.x *= std::max(0.0f, 1.0f - 1.5f * step);
        flight.velocity.y -= Gravity * step;
        flight.position.x += flight.velocity.x * step;
        flight.position.y += flight.velocity.y * step;
        flight.angle += flight.spin * step;
        engine::Image* image = Pieces[index].Get();
        if (image == nullptr)
        {
            continue;
        }
        if (engine::RectTransform* rect = image->GetRectTransform())
        {
            rect->SetAnchoredPosition(flight.position);
            rect->SetLocalEulerAngles({0.0f, 0.0f, flight.angle});
            // The paper turns over as it spins: it narrows and widens.
            const float turn = std::abs(std::cos(flight.angle * PI / 180.0f * 0.7f));
            rect->SetLocalScale({std::max(turn, 0.15f), 1.0f, 1.0f});
        }
        engine::Color colour = flight.colour;
        colour.a = alpha;
        image->SetColor(colour);
    }
}

void ConfettiBurst::Hide()
{
    m_playing = false;
    UnregisterUpdate();
    for (const engine::Ref<engine::Image>& piece : Pieces)
    {
        if (engine::Image* image = piece.Get())
        {
            image->GetGameObject().SetActive(false);
        }
    }
}
