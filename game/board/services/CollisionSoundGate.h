#pragma once

namespace engine
{
class GameObject;
}

namespace VurOzaCore
{

/// The board objects' shared collision-sound rule: loudness min(1, factor x speed), silent below the
/// audio layer's threshold and above the top of the screen, and within the cooldown unless more than
/// twice as loud as the last sound.
class CollisionSoundGate
{
public:
    explicit CollisionSoundGate(float factor = 0.1f, double cooldown = 0.5)
        : volumeFactor(factor), cooldownSeconds(cooldown)
    {}

    float volumeFactor;
    double cooldownSeconds;

    /// Whether a hit of object at speed plays now; when it does, it becomes the last sound.
    bool TryPlay(const engine::GameObject& object, float speed);
    double PreviousVolume() const { return m_previousVolume; }
    /// The viewport height of the object at the last sound.
    float PreviousHeight() const { return m_previousHeight; }

private:
    double m_time = -1e9;
    double m_previousVolume = 0.0;
    float m_previousHeight = 0.0f;
};

} // namespace VurOzaCore
