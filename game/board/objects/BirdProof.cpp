#include "board/objects/BirdProof.h"

namespace VurOzaCore
{

void BirdProof::OnBlast()
{
    ++m_shines;
    if (playWallShine)
    {
        playWallShine();
    }
}

} // namespace VurOzaCore
