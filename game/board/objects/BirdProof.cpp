/*
 * Counts each blast on the wall, and plays the shine only if the animator looked up in Start is
 * available.
 */
#include "board/objects/BirdProof.h"

#include "board/services/MaterialAnimator.h"
#include "engine/core/Runtime.h"

namespace VurOzaCore
{

void BirdProof::Start()
{
    m_materialAnimator = GetRuntime().FindObjectOfType<MaterialAnimator>();
}

void BirdProof::OnBlast()
{
    ++m_shines;
    if (MaterialAnimator* animator = m_materialAnimator.Get())
    {
        animator->PlayBirdProofWallShine();
    }
}

} // namespace VurOzaCore
