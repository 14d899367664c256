#pragma once

namespace VurOzaCore
{

/// Tells a board object's per-frame update when it may rest while its body sleeps: once two looks
/// in a row found the body asleep with no wake between. A body that is woken and put back to sleep
/// every step (by a test, or a pile nudged frame after frame) then keeps its update instead of
/// leaving and rejoining the frame loop each frame.
class SleepWatch
{
public:
    /// One update's look; answers whether the update may rest from now until the body wakes.
    bool MayRest(bool asleep)
    {
        const bool rest = asleep && m_asleepAtLastLook;
        m_asleepAtLastLook = asleep;
        return rest;
    }
    /// The body woke: the next look starts afresh.
    void Woke() { m_asleepAtLastLook = false; }

private:
    bool m_asleepAtLastLook = false;
};

} // namespace VurOzaCore
