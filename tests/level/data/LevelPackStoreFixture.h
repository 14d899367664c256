#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "LevelPackBuilder.h"
#include "engine/io/IoTestSupport.h"
#include "level/data/LevelPackStore.h"
#include "level/data/LevelReader.h"

namespace VurOzaCore::test
{

/// A user data folder with hand-made packs: pack n's levels are named "<prefix><n>_<k>" and their
/// text is {"levelVersion": "<name>"}.
class LevelPackStoreTest : public testing::Test
{
protected:
    void WritePack(int packNumber, int levelCount, bool withOrder = true, const std::string& prefix = "L")
    {
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<std::string> names;
        for (int k = 0; k < levelCount; ++k)
        {
            const std::string name = fmt::format("{}{}_{}", prefix, packNumber, k + 1);
            names.push_back(name);
            entries.emplace_back(name + ".json", fmt::format(R"({{"levelVersion": "{}"}})", name));
        }
        if (withOrder)
        {
            entries.emplace_back("levels.json", fmt::format(R"({{"originalLevelPack": "Pack{}", "levels": ["{}"]}})",
                                                            packNumber, fmt::join(names, "\", \"")));
        }
        std::filesystem::create_directories(m_folder / "LevelPack");
        std::string error;
        ASSERT_TRUE(glimmer::tools::LevelPackBuilder::WriteZip(
            m_folder / "LevelPack" / LevelPackStore::LevelPackFileName(packNumber), entries, error))
            << error;
    }

    /// The level version of level n as the store hands it out; empty when there is no text.
    std::string LevelName(LevelPackStore& store, int levelNumber)
    {
        std::string text;
        store.GetLevelJsonByNumber(levelNumber, [&text](const std::string& json) { text = json; });
        const std::optional<LevelData> level = text.empty() ? std::nullopt : LevelReader::ReadLevel(text);
        return level ? level->LevelVersion() : std::string{};
    }

    engine::test::TempFolder m_folder;
};

} // namespace VurOzaCore::test
