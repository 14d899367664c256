#pragma once

#include <functional>
#include <string>

#include "engine/core/AssetRegistry.h"
#include "engine/core/Runtime.h"

namespace VurOzaCore
{

/// Where the level root gets its level texts: the level manager's store. Lookups call back before
/// they return, with the empty text when the level is missing.
class ILevelStore
{
public:
    using LevelLoaded = std::function<void(const std::string& levelJson)>;

    virtual ~ILevelStore() = default;
    /// Whether a level list is at hand (the packs have been processed).
    virtual bool HasLevels() const = 0;
    /// False when there is no such level number (from 1).
    virtual bool GetLevelJsonByNumber(int levelNumber, const LevelLoaded& onLevelLoaded) = 0;
    virtual void GetLevelJsonByName(const std::string& levelName, const LevelLoaded& onLevelLoaded) = 0;
    /// The path last asked for.
    virtual const std::string& LastLoadedLevelPath() const = 0;

    /// The run's first store that has levels at hand, or null.
    static ILevelStore* Of(engine::Runtime& runtime)
    {
        for (ILevelStore* store : runtime.GetAssets().FindAll<ILevelStore>())
        {
            if (store->HasLevels())
            {
                return store;
            }
        }
        return nullptr;
    }
};

} // namespace VurOzaCore
