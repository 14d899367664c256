#pragma once

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

class PooledGameObject;

/// Pools of inactive scene objects, one per template, so objects that come and go many times per
/// level are reused instead of rebuilt. Reuse is first-in first-out. Pooled objects wait as
/// children of the service's object and die with it.
class GameObjectPool final : public MonoBehaviour
{
public:
    /// A pool to fill when the service starts.
    struct PreloadConfig
    {
        const engine::Template* prefab = nullptr;
        int instances = 0;
    };

    /// The inactive instances of one template.
    class Pool
    {
    public:
        /// Makes numInstances instances in advance, inactive, under parent.
        Pool(engine::Runtime& runtime, const engine::Template& prefab, engine::Transform& parent, int numInstances);

        const engine::Template& Prefab() const { return *m_prefab; }
        /// How many instances wait.
        std::size_t Count() const { return m_instances.size(); }
        /// The instance waiting longest, or a new one; activated, still under the pool's object.
        engine::GameObject& New();
        /// Deactivates the instance (by its mark) and queues it under the pool's object, keeping the
        /// local position, rotation and scale it had under its previous parent.
        void Dispose(PooledGameObject& pooled);

    private:
        PooledGameObject& CreateInstance();

        engine::Runtime& m_runtime;
        const engine::Template* m_prefab;
        engine::Ref<engine::Transform> m_parent;
        // Held by their marks, which every hand-out and return needs.
        std::deque<engine::Ref<PooledGameObject>> m_instances;
    };

    explicit GameObjectPool(std::vector<PreloadConfig> preloadConfigs = {});

    /// The run's live pool service, or a new object "GameObjectPool" carrying one; null without a
    /// running game.
    static GameObjectPool* Instance();
    /// An active instance of the template, from its pool (made on first use). Null without a
    /// running game.
    static engine::GameObject* New(const engine::Template& prefab);
    /// Gives an instance back. Null and destroyed objects are ignored; an object not made by a pool
    /// is destroyed with a warning, one whose pool is gone is destroyed; a second dispose of a
    /// pooled instance is ignored with a warning.
    static void Dispose(engine::GameObject* instance);

    /// The template's pool, or null.
    Pool* GetPool(const engine::Template& prefab);
    /// Creates and registers the template's pool with numInstances made in advance (replacing an
    /// existing pool of that template).
    Pool& CreatePool(const engine::Template& prefab, int numInstances);

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    std::vector<PreloadConfig> m_preloadConfigs;
    std::unordered_map<const engine::Template*, std::unique_ptr<Pool>> m_pools;
};

} // namespace Vantu
