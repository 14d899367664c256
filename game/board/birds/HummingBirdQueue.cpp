/*
 * Hands out the run's shared turn counter and moves it on as birds pass.
 */
#include "board/birds/HummingBirdQueue.h"

#include "framework/kernel/SingletonRegistry.h"

namespace VurOzaCore
{

HummingBirdQueue& HummingBirdQueue::Of(engine::Runtime& runtime)
{
    return Vantu::SingletonRegistry::Of(runtime).Value<HummingBirdQueue>();
}

void HummingBirdQueue::PassTurn(int turn)
{
    if (turn != m_birdQueue)
    {
        if (turn > m_birdQueue)
        {
            m_passed.insert(turn);
        }
        return;
    }
    ++m_birdQueue;
    // Skips numbers passed early: with 0 current, passing 1 stores it, and passing 0 then leads
    // straight to 2.
    while (m_passed.erase(m_birdQueue) > 0)
    {
        ++m_birdQueue;
    }
}

void HummingBirdQueue::Clear()
{
    m_birdsActivated = 0;
    m_birdQueue = 0;
    m_passed.clear();
}

} // namespace VurOzaCore
