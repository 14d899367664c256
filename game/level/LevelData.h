/*
 * Holds a whole level in memory and describes how it maps to JSON. The data sits in public fields;
 * the accessors are thin views over them, and the field table at the end pairs each JSON key with
 * its member. Placed objects and their typed records live in separate lists, and a record such as
 * the Bezier ground one names its object by instance id, so ids must stay consistent across the
 * lists.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "board/BezierGroundData.h"
#include "board/Chain.h"
#include "board/Destroyable.h"
#include "board/DynamicPlatformData.h"
#include "board/FerrData.h"
#include "board/Lock.h"
#include "board/Matchable.h"
#include "board/PaintObject.h"
#include "board/Portal.h"
#include "board/RescueArea.h"
#include "board/SpawnDefinitions.h"
#include "engine/io/JsonRecord.h"
#include "level/LevelCameraData.h"
#include "level/LevelGoalsData.h"
#include "level/LevelObjectData.h"
#include "level/LevelRecordJson.h"

namespace VurOzaCore
{

/// One level as its file holds it: the placed objects, their typed records, the camera stops, the
/// spawn rules and the goals. Fields in the order the editor writes them.
class LevelData
{
public:
    /// The newest record layout this build reads; a file with a higher `dataVersion` is refused.
    static constexpr int32_t CURRENT_DATA_VERSION = 1;

    /// Migration hook for older layouts: there is nothing to migrate yet, so it answers false.
    static bool TryUpdateLevelData(LevelData& levelData);

    // The data version is a number describing the record layout, whereas the level version is a
    // free text label for the content; changing one does not touch the other.
    int32_t DataVersion() const { return dataVersion; }
    void SetDataVersion(int32_t value) { dataVersion = value; }
    const std::string& LevelVersion() const { return levelVersion; }
    void SetLevelVersion(std::string value) { levelVersion = std::move(value); }
    /// Sets the content version label sent with the level summary.
    void UpdateLevelVersion(std::string value) { levelVersion = std::move(value); }

    // These lists are handed out as const references without copying, so a reference must not
    // outlive this object, and adding to the vector may invalidate iterators held by a caller.
    // Changes to a list go through the public field.
    const std::vector<LevelObjectData>& LevelObjectDatas() const { return levelObjectDatas; }
    const std::vector<DynamicPlatformData>& DynamicPlatformDatas() const { return dynamicPlatformDatas; }
    const std::vector<Lock::LockData>& LockDatas() const { return lockDatas; }
    const std::vector<Chain::ChainData>& ChainDatas() const { return chainDatas; }
    const std::vector<Destroyable::DestroyableData>& DestroyableDatas() const { return destroyableDatas; }
    const std::vector<RescueArea::RescueAreaData>& RescueAreaData() const { return rescueAreaData; }
    // Copying the level copies this list, but the copied curves still share their nodes, so
    // editing a node in one copy shows in the other.
    const std::vector<BezierGroundData>& BezierCurveDatas() const { return bezierCurveDatas; }
    const std::vector<FerrData>& FerrDatas() const { return ferrDatas; }
    const std::vector<Matchable::MatchableData>& MatchableDatas() const { return matchableDatas; }
    const std::vector<Portal::PortalData>& PortalDatas() const { return portalDatas; }
    const std::vector<PaintObject::PaintObjectData>& PaintObjectDatas() const { return paintObjectDatas; }
    // The camera, spawn and goal blocks exist once per level and, unlike the lists, also have a
    // mutable accessor, so a caller can edit them in place. The Get prefix keeps this name apart
    // from the type LevelCameraData, which the class body uses.
    LevelCameraData& GetLevelCameraData() { return levelCameraData; }
    const LevelCameraData& GetLevelCameraData() const { return levelCameraData; }
    SpawnDefinitions::SpawnDefinitionData& SpawnDefinition() { return spawnDefinition; }
    const SpawnDefinitions::SpawnDefinitionData& SpawnDefinition() const { return spawnDefinition; }
    LevelGoalsData& LevelGoalData() { return levelGoalData; }
    const LevelGoalsData& LevelGoalData() const { return levelGoalData; }

    // A level created in code starts at the current layout version, so it does not count as an
    // older file.
    int32_t dataVersion = CURRENT_DATA_VERSION;
    std::string levelVersion = "0";
    // The lists start empty, which is a valid state for a new level.
    std::vector<LevelObjectData> levelObjectDatas;
    std::vector<DynamicPlatformData> dynamicPlatformDatas;
    std::vector<Lock::LockData> lockDatas;
    std::vector<Chain::ChainData> chainDatas;
    std::vector<Destroyable::DestroyableData> destroyableDatas;
    std::vector<RescueArea::RescueAreaData> rescueAreaData;
    std::vector<BezierGroundData> bezierCurveDatas;
    std::vector<FerrData> ferrDatas;
    std::vector<Matchable::MatchableData> matchableDatas;
    std::vector<Portal::PortalData> portalDatas;
    std::vector<PaintObject::PaintObjectData> paintObjectDatas;
    LevelCameraData levelCameraData;
    SpawnDefinitions::SpawnDefinitionData spawnDefinition;
    LevelGoalsData levelGoalData;

    // As a friend defined inside the class, this is found only through its tag argument:
    // JsonTag<LevelData> brings LevelData into the lookup. The parameter is unnamed because only
    // its type matters.
    friend constexpr auto JsonFields(engine::JsonTag<LevelData>)
    {
        using L = LevelData;
        // A new field needs an entry here as well as a declaration, otherwise it is absent from
        // the table. The keys are separate strings, so renaming a member leaves the file format
        // alone, while changing a key breaks the match with existing files. Keep the entries in
        // the same order as the fields above.
        return std::tuple{engine::JsonMember("dataVersion", &L::dataVersion),
                          engine::JsonMember("levelVersion", &L::levelVersion),
                          engine::JsonMember("levelObjectDatas", &L::levelObjectDatas),
                          engine::JsonMember("dynamicPlatformDatas", &L::dynamicPlatformDatas),
                          engine::JsonMember("lockDatas", &L::lockDatas), engine::JsonMember("chainDatas", &L::chainDatas),
                          engine::JsonMember("destroyableDatas", &L::destroyableDatas),
                          engine::JsonMember("rescueAreaData", &L::rescueAreaData),
                          engine::JsonMember("bezierCurveDatas", &L::bezierCurveDatas),
                          engine::JsonMember("ferrDatas", &L::ferrDatas),
                          engine::JsonMember("matchableDatas", &L::matchableDatas),
                          engine::JsonMember("portalDatas", &L::portalDatas),
                          engine::JsonMember("paintObjectDatas", &L::paintObjectDatas),
                          engine::JsonMember("levelCameraData", &L::levelCameraData),
                          engine::JsonMember("spawnDefinition", &L::spawnDefinition),
                          engine::JsonMember("levelGoalData", &L::levelGoalData)};
    }
};

} // namespace VurOzaCore
