/*
 * Hands out scene objects per template and takes them back, creating one only when no usable
 * instance waits. The static New and Dispose find the service through the runtime's registry, then
 * the pool through the template's address, which each instance carries in its PooledGameObject
 * mark. That mark also records whether the instance is waiting, and changing it switches the
 * object on or off. Waiting instances are held by references that can turn null, so each is
 * checked again before it is handed out.
 */
#include "framework/pools/GameObjectPool.h"

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/pools/PooledGameObject.h"

namespace Vantu
{

GameObjectPool::Pool::Pool(engine::Runtime& runtime, const engine::Template& prefab, engine::Transform& parent,
                           int numInstances)
    : m_runtime(runtime), m_prefab(&prefab), m_parent(&parent)
{
    for (int i = 0; i < numInstances; ++i)
    {
        PooledGameObject& instance = CreateInstance();
        // Marking also deactivates the instance, so preloaded objects wait switched off.
        instance.SetPooled(true);
        m_instances.emplace_back(&instance);
    }
}

PooledGameObject& GameObjectPool::Pool::CreateInstance()
{
    engine::GameObject& instance = m_runtime.Instantiate(*m_prefab);
    PooledGameObject* pooled = instance.GetComponent<PooledGameObject>();
    // A template may already bring the mark; then it is reused rather than added twice.
    if (pooled == nullptr)
    {
        pooled = &instance.AddComponent<PooledGameObject>();
    }
    pooled->SetPoolId(m_prefab);
    instance.GetTransform().SetParent(m_parent.Get(), true);
    return *pooled;
}

engine::GameObject& GameObjectPool::Pool::New()
{
    // Something else may have destroyed a waiting instance: skip those.
    while (!m_instances.empty())
    {
        PooledGameObject* waiting = m_instances.front().Get();
        // Popped before the check, so dead entries leave the queue and the loop must end.
        m_instances.pop_front();
        // An object whose destruction is only pending still has a live reference, so both tests
        // are needed.
        if (waiting != nullptr && !m_runtime.IsDestroyPending(waiting->GetGameObject()))
        {
            waiting->SetPooled(false);
            return waiting->GetGameObject();
        }
    }
    PooledGameObject& created = CreateInstance();
    created.SetPooled(false);
    return created.GetGameObject();
}

void GameObjectPool::Pool::Dispose(PooledGameObject& pooled)
{
    engine::GameObject& instance = pooled.GetGameObject();
    if (pooled.IsPooled())
    {
        // Queuing it twice would hand the same object to two users.
        Debug::LogWarning("Trying to dispose an object that is already pooled: " + instance.GetName());
        return;
    }
    pooled.SetPooled(true);
    // The instance keeps its local pose under the pool root.
    instance.GetTransform().SetParent(m_parent.Get(), false);
    // Returned instances join the back while New takes from the front: return A, then B, and A
    // goes out first.
    m_instances.emplace_back(&pooled);
}

GameObjectPool::GameObjectPool(std::vector<PreloadConfig> preloadConfigs) : m_preloadConfigs(std::move(preloadConfigs))
{}

GameObjectPool* GameObjectPool::Instance()
{
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr)
    {
        return nullptr;
    }
    SingletonRegistry& registry = SingletonRegistry::Of(*runtime);
    if (GameObjectPool* live = registry.Find<GameObjectPool>())
    {
        return live;
    }
    GameObjectPool& created = runtime->CreateGameObject("GameObjectPool").AddComponent<GameObjectPool>();
    // Awake registers it, unless a build under way defers Awake.
    if (registry.Find<GameObjectPool>() == nullptr)
    {
        registry.Register<GameObjectPool>(&created);
    }
    return &created;
}

engine::GameObject* GameObjectPool::New(const engine::Template& prefab)
{
    GameObjectPool* service = Instance();
    if (service == nullptr)
    {
        return nullptr;
    }
    Pool* pool = service->GetPool(prefab);
    if (pool == nullptr)
    {
        // A pool made on demand starts empty, so the call below creates its first instance.
        pool = &service->CreatePool(prefab, 0);
    }
    return &pool->New();
}

void GameObjectPool::Dispose(engine::GameObject* instance)
{
    if (instance == nullptr || !instance->IsAlive())
    {
        return;
    }
    GameObjectPool* service = Instance();
    if (service == nullptr)
    {
        return;
    }
    PooledGameObject* pooled = instance->GetComponent<PooledGameObject>();
    if (pooled == nullptr)
    {
        Debug::LogWarning("Trying to dispose a non-pooled object: " + instance->GetName());
        instance->GetRuntime().Destroy(instance);
        return;
    }
    // The mark may name a template this service has no pool for; the instance then has no queue to
    // return to and is destroyed.
    const auto it = service->m_pools.find(pooled->PoolId());
    if (it == service->m_pools.end())
    {
        instance->GetRuntime().Destroy(instance);
        return;
    }
    it->second->Dispose(*pooled);
}

GameObjectPool::Pool* GameObjectPool::GetPool(const engine::Template& prefab)
{
    // The key is the template's address, not its content: two equal templates get separate pools,
    // and a template must stay at its address while its pool is in use.
    const auto it = m_pools.find(&prefab);
    return it == m_pools.end() ? nullptr : it->second.get();
}

GameObjectPool::Pool& GameObjectPool::CreatePool(const engine::Template& prefab, int numInstances)
{
    auto pool = std::make_unique<Pool>(GetRuntime(), prefab, GetTransform(), numInstances);
    // Taken before the move; the pool itself stays where it is on the heap, so the reference
    // remains valid.
    Pool& result = *pool;
    m_pools[&prefab] = std::move(pool);
    return result;
}

void GameObjectPool::OnAwake()
{
    // Registered before the preloading, so code run while instances are being created can already
    // find this service instead of making a second one.
    SingletonRegistry::Of(GetRuntime()).Register<GameObjectPool>(this);
    m_pools.reserve(m_preloadConfigs.empty() ? 10 : m_preloadConfigs.size());
    for (const PreloadConfig& config : m_preloadConfigs)
    {
        if (config.prefab == nullptr)
        {
            Debug::LogError("[GameObjectPool] Preload entry without a template");
            continue;
        }
        if (GetPool(*config.prefab) != nullptr)
        {
            // A configuration error: keep the first pool instead of replacing its instances.
            Debug::LogError("Duplicate game object pool: " + config.prefab->name);
            continue;
        }
        // A count of zero or less still creates the pool, just without waiting instances.
        CreatePool(*config.prefab, config.instances);
    }
}

void GameObjectPool::OnDestroy()
{
    MonoBehaviour::OnDestroy();
    SingletonRegistry& registry = SingletonRegistry::Of(GetRuntime());
    // Another service may hold the registration by now; only this object's own entry is removed.
    if (registry.Find<GameObjectPool>() == this)
    {
        registry.Forget<GameObjectPool>();
    }
}

} // namespace Vantu
