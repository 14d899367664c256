#pragma once

#include "engine/core/Template.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// Marks an object made by GameObjectPool: which template it came from and whether it waits in
/// its pool.
class PooledGameObject final : public MonoBehaviour
{
public:
    /// The template the object was made from (its pool's key).
    const engine::Template* PoolId() const { return m_poolId; }
    void SetPoolId(const engine::Template* poolId) { m_poolId = poolId; }
    /// Deactivates the object while pooled and activates it when handed out.
    void SetPooled(bool pooled);
    bool IsPooled() const { return m_pooled; }

private:
    const engine::Template* m_poolId = nullptr;
    bool m_pooled = false;
};

} // namespace Vantu
