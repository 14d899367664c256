#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "level/data/ILevelStore.h"
#include "level/data/LevelPackStore.h"

namespace VurOzaCore
{

/// The level packs of the read-only app folder as a level store, for scenes built without the level
/// flow (tests, benchmarks): the level root asks it as it asks the level manager in the game.
class BuiltInLevelStore : public engine::Asset, public ILevelStore
{
public:
    /// The run's store of the built-in packs, made and processed on first use.
    static BuiltInLevelStore& Of(engine::Runtime& runtime);

    bool HasLevels() const override { return m_store.TotalLevelCount() > 0; }
    bool GetLevelJsonByNumber(int levelNumber, const LevelLoaded& onLevelLoaded) override
    {
        return m_store.GetLevelJsonByNumber(levelNumber, onLevelLoaded);
    }
    void GetLevelJsonByName(const std::string& levelName, const LevelLoaded& onLevelLoaded) override
    {
        m_store.GetLevelJsonByName(levelName, onLevelLoaded);
    }
    const std::string& LastLoadedLevelPath() const override { return m_store.LastLoadedLevelPath(); }
    int TotalLevelCount() const { return m_store.TotalLevelCount(); }

    explicit BuiltInLevelStore(const std::string& dataPath) : m_store(dataPath) {}

private:
    LevelPackStore m_store;
};

} // namespace VurOzaCore
