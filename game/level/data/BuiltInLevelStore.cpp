/*
 * Keeps one pack store per runtime in its asset registry, found again by a name that must match in
 * Find and Create.
 */
#include "level/data/BuiltInLevelStore.h"

#include "framework/kernel/Debug.h"

namespace VurOzaCore
{

BuiltInLevelStore& BuiltInLevelStore::Of(engine::Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    if (BuiltInLevelStore* store = assets.Find<BuiltInLevelStore>("BuiltInLevelStore"))
    {
        return *store;
    }
    auto& store = assets.Create<BuiltInLevelStore>("BuiltInLevelStore", runtime.GetOptions().dataPath);
    // A store without packs stays registered, so later calls return it without another attempt or
    // log entry.
    if (!store.m_store.TryProcessLevelAssets())
    {
        Vantu::Debug::LogError("[BuiltInLevelStore] The app folder has no level packs", true);
    }
    return store;
}

} // namespace VurOzaCore
