#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "level/data/BezierGroundData.h"
#include "level/data/ChainData.h"
#include "level/data/DestroyableData.h"
#include "level/data/DynamicPlatformData.h"
#include "level/data/FerrData.h"
#include "level/data/LevelCameraData.h"
#include "level/data/LevelGoalsData.h"
#include "level/data/LevelObjectData.h"
#include "level/data/LevelRecordJson.h"
#include "level/data/LockData.h"
#include "level/data/MatchableData.h"
#include "level/data/PaintObjectData.h"
#include "level/data/PortalData.h"
#include "level/data/RescueAreaData.h"
#include "level/data/SpawnDefinitionData.h"

namespace VurOzaCore
{

struct EditorLevelObject;

/// One level as its file holds it: the placed objects, their typed records, the camera stops, the
/// spawn rules and the goals. Fields in the order the editor writes them.
class LevelData
{
public:
    /// The newest record layout this build reads; a file with a higher `dataVersion` is refused.
    static constexpr int32_t CURRENT_DATA_VERSION = 1;

    /// Migration hook for older layouts: there is nothing to migrate yet, so it answers false.
    static bool TryUpdateLevelData(LevelData& levelData);

    int32_t DataVersion() const { return dataVersion; }
    void SetDataVersion(int32_t value) { dataVersion = value; }
    const std::string& LevelVersion() const { return levelVersion; }
    void SetLevelVersion(std::string value) { levelVersion = std::move(value); }
    /// Sets the content version label sent with the level summary.
    void UpdateLevelVersion(std::string value) { levelVersion = std::move(value); }

    /// Editor: appends the object's placement record and the record of each board component it
    /// carries (platform, lock, chain, destroyable, rescue area, ground, path terrain, ball, portal,
    /// paint object, in that order), each bound to the object's instance id. Null adds nothing.
    void AddLevelObject(EditorLevelObject* levelObject);

    /// Editor: the step of AddLevelObject for one component kind: nothing when the object is null or
    /// lacks the component (`record` empty); otherwise the component's record is bound to the
    /// object's instance id and a copy of it appended to `list`.
    template <class Record>
    static void TryAddLevelData(EditorLevelObject* levelObject, std::optional<Record>& record,
                                std::vector<Record>& list)
    {
        if (levelObject == nullptr || !record)
        {
            return;
        }
        record->ConnectToLevelObject(InstanceIdOf(*levelObject));
        list.push_back(*record);
    }

    const std::vector<LevelObjectData>& LevelObjectDatas() const { return levelObjectDatas; }
    const std::vector<DynamicPlatformData>& DynamicPlatformDatas() const { return dynamicPlatformDatas; }
    const std::vector<LockData>& LockDatas() const { return lockDatas; }
    const std::vector<ChainData>& ChainDatas() const { return chainDatas; }
    const std::vector<DestroyableData>& DestroyableDatas() const { return destroyableDatas; }
    const std::vector<VurOzaCore::RescueAreaData>& RescueAreaData() const { return rescueAreaData; }
    const std::vector<BezierGroundData>& BezierCurveDatas() const { return bezierCurveDatas; }
    const std::vector<FerrData>& FerrDatas() const { return ferrDatas; }
    const std::vector<MatchableData>& MatchableDatas() const { return matchableDatas; }
    const std::vector<PortalData>& PortalDatas() const { return portalDatas; }
    const std::vector<PaintObjectData>& PaintObjectDatas() const { return paintObjectDatas; }
    LevelCameraData& GetLevelCameraData() { return levelCameraData; }
    const LevelCameraData& GetLevelCameraData() const { return levelCameraData; }
    SpawnDefinitionData& SpawnDefinition() { return spawnDefinition; }
    const SpawnDefinitionData& SpawnDefinition() const { return spawnDefinition; }
    LevelGoalsData& LevelGoalData() { return levelGoalData; }
    const LevelGoalsData& LevelGoalData() const { return levelGoalData; }

    void SetLevelCameraData(LevelCameraData value) { levelCameraData = std::move(value); }
    void SetSpawnDefinition(SpawnDefinitionData value) { spawnDefinition = std::move(value); }
    void SetLevelGoalData(LevelGoalsData value) { levelGoalData = std::move(value); }

    int32_t dataVersion = CURRENT_DATA_VERSION;
    std::string levelVersion = "0";
    std::vector<LevelObjectData> levelObjectDatas;
    std::vector<DynamicPlatformData> dynamicPlatformDatas;
    std::vector<LockData> lockDatas;
    std::vector<ChainData> chainDatas;
    std::vector<DestroyableData> destroyableDatas;
    std::vector<VurOzaCore::RescueAreaData> rescueAreaData;
    std::vector<BezierGroundData> bezierCurveDatas;
    std::vector<FerrData> ferrDatas;
    std::vector<MatchableData> matchableDatas;
    std::vector<PortalData> portalDatas;
    std::vector<PaintObjectData> paintObjectDatas;
    LevelCameraData levelCameraData;
    SpawnDefinitionData spawnDefinition;
    LevelGoalsData levelGoalData;

private:
    static int32_t InstanceIdOf(const EditorLevelObject& levelObject);

public:
    friend constexpr auto JsonFields(engine::JsonTag<LevelData>)
    {
        using L = LevelData;
        return std::tuple{engine::JsonMember("dataVersion", &L::dataVersion),
                          engine::JsonMember("levelVersion", &L::levelVersion),
                          engine::JsonMember("levelObjectDatas", &L::levelObjectDatas),
                          engine::JsonMember("dynamicPlatformDatas", &L::dynamicPlatformDatas),
                          engine::JsonMember("lockDatas", &L::lockDatas),
                          engine::JsonMember("chainDatas", &L::chainDatas),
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
