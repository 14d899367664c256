/*
 * Passes a neighbouring match on to the HummingBird component that OnStart looks up; without that
 * component a match does nothing here.
 */
#include "board/birds/DestroyableHummingbird.h"

#include "board/birds/HummingBird.h"

namespace VurOzaCore
{

void DestroyableHummingbird::OnStart()
{
    Destroyable::OnStart();
    m_hummingBird = GetComponent<HummingBird>();
}

void DestroyableHummingbird::OnMatchInNeighbor(int matchIndex)
{
    HummingBird* bird = m_hummingBird.Get();
    if (bird != nullptr && DestroyedByMatch() && (MatchIndex() < 0 || MatchIndex() == matchIndex))
    {
        bird->OnBlast();
    }
}

} // namespace VurOzaCore
