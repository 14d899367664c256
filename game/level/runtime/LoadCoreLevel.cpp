/*
 * Builds level requests by number or by name and gives level types their log names; the by-name
 * form sets the number to -1, since 0 or more would win over the name.
 */
#include "level/runtime/LoadCoreLevel.h"

namespace VurOzaCore
{

const char* LevelTypeName(LevelType type)
{
    switch (type)
    {
    case LevelType::EditorMode: return "EditorMode";
    case LevelType::Saga: return "Saga";
    case LevelType::SovraPeak: return "SovraPeak";
    }
    return "Unknown";
}

LoadCoreLevel LoadCoreLevel::Create(int number, std::string json, LevelType type)
{
    return LoadCoreLevel{std::move(json), number, {}, type};
}

LoadCoreLevel LoadCoreLevel::Create(std::string name, std::string json, LevelType type)
{
    return LoadCoreLevel{std::move(json), -1, std::move(name), type};
}

} // namespace VurOzaCore
