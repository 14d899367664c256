#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/File.h"

namespace VurOzaCore::test
{

/// The readable sources of the built-in levels, in path order (packs' "levels.json" left out).
inline std::vector<std::filesystem::path> BuiltInLevelSources()
{
    std::vector<std::filesystem::path> paths;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(GLIMMER_SOURCE_DIR) / "data/levels"))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("Level") && name.ends_with(".json") &&
            name != "LevelPackMeta.json")
        {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

/// Names a parameterised test by its case's `name`.
struct CaseName
{
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const
    {
        return test.param.name;
    }
};

inline std::string ReadText(const std::filesystem::path& path)
{
    return engine::File::ReadAllText(path).value_or(std::string{});
}

} // namespace VurOzaCore::test
