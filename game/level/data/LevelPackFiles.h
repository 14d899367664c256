#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/io/JsonRecord.h"

namespace VurOzaCore
{

/// The content meta of the level packs ("LevelPackMeta.json"), reported with every level summary.
struct LevelsMetaFile
{
    std::string ID;
    std::string tag;

    friend constexpr auto JsonFields(engine::JsonTag<LevelsMetaFile>)
    {
        return std::tuple{engine::JsonMember("ID", &LevelsMetaFile::ID),
                          engine::JsonMember("tag", &LevelsMetaFile::tag)};
    }
};

/// A pack's "levels.json": the pack's own name and its level names in order.
struct LevelOrder
{
    std::string originalLevelPack;
    std::vector<std::string> levels;

    friend constexpr auto JsonFields(engine::JsonTag<LevelOrder>)
    {
        return std::tuple{engine::JsonMember("originalLevelPack", &LevelOrder::originalLevelPack),
                          engine::JsonMember("levels", &LevelOrder::levels)};
    }
};

/// Level paths in level-number order: level k is entry k - 1; an empty entry stands for a level of
/// a missing pack.
class LevelList
{
public:
    const std::vector<std::string>& Levels() const { return levelList; }
    /// Appends a path.
    void Add(std::string levelName) { levelList.push_back(std::move(levelName)); }
    /// The entry at index, or the empty text outside the list.
    const std::string& GetLevelByIndex(int index) const;

    std::vector<std::string> levelList;

    friend constexpr auto JsonFields(engine::JsonTag<LevelList>)
    {
        return std::tuple{engine::JsonMember("levelList", &LevelList::levelList)};
    }
};

/// The legacy "LevelGroups.json": level paths grouped by difficulty grade. Read and kept; nothing
/// else reads it.
struct LevelDifficultyGroups
{
    std::vector<LevelList> levelDifficultyGroups;

    /// Grows the list with empty groups up to group `difficulty` and appends the path to it; a
    /// negative grade adds nothing.
    void AddLevelToGroup(int difficulty, std::string levelPath);

    friend constexpr auto JsonFields(engine::JsonTag<LevelDifficultyGroups>)
    {
        return std::tuple{engine::JsonMember("levelDifficultyGroups", &LevelDifficultyGroups::levelDifficultyGroups)};
    }
};

} // namespace VurOzaCore
