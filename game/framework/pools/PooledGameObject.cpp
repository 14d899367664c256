/*
 * Sets the pool mark and the object's active state together, as opposites.
 */
#include "framework/pools/PooledGameObject.h"

#include "engine/core/GameObject.h"

namespace Vantu
{

void PooledGameObject::SetPooled(bool pooled)
{
    m_pooled = pooled;
    GetGameObject().SetActive(!pooled);
}

} // namespace Vantu
