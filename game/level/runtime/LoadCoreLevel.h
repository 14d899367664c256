#pragma once

#include <string>

namespace VurOzaCore
{

/// Kind of level being played; reached as VurOzaLevel::LevelType.
enum class LevelType : int
{
    EditorMode = 0,
    Saga = 1,
    SovraPeak = 2,
};

/// The name of a level type as the log lines write it.
const char* LevelTypeName(LevelType type);

/// A request to load a level into the core scene: by number (0 or more wins), else by name in the
/// level store, else from the inline text.
struct LoadCoreLevel
{
    std::string levelJson;
    /// The 1-based saga level number; -1 when not chosen by number.
    int overrideNumber = -1;
    std::string levelName;
    LevelType levelType = LevelType::Saga;

    /// A request by number with an optional inline text.
    static LoadCoreLevel Create(int number, std::string json, LevelType type);
    /// A request by name (overrideNumber -1) with an optional inline text.
    static LoadCoreLevel Create(std::string name, std::string json, LevelType type);
    /// Whether the request names a level at all (number, name or text).
    bool NamesALevel() const { return overrideNumber >= 0 || !levelName.empty() || !levelJson.empty(); }
};

} // namespace VurOzaCore
