/*
 * Turns an editor object into level records: the placement record is copied first, then each
 * component record it carries goes through TryAddLevelData into its own list.
 */
#include "level/data/LevelData.h"

#include "level/data/EditorLevelObject.h"

namespace VurOzaCore
{

bool LevelData::TryUpdateLevelData(LevelData& /*levelData*/)
{
    return false;
}

// Defined here because the header only forward-declares EditorLevelObject, while its template
// needs the id.
int32_t LevelData::InstanceIdOf(const EditorLevelObject& levelObject)
{
    return levelObject.data.InstanceId();
}

void LevelData::AddLevelObject(EditorLevelObject* levelObject)
{
    if (levelObject == nullptr)
    {
        return;
    }
    levelObjectDatas.push_back(levelObject->data);
    // These calls also write the instance id into the editor object's own records, not just the
    // copies.
    TryAddLevelData(levelObject, levelObject->dynamicPlatform, dynamicPlatformDatas);
    TryAddLevelData(levelObject, levelObject->lock, lockDatas);
    TryAddLevelData(levelObject, levelObject->chain, chainDatas);
    TryAddLevelData(levelObject, levelObject->destroyable, destroyableDatas);
    TryAddLevelData(levelObject, levelObject->rescueArea, rescueAreaData);
    TryAddLevelData(levelObject, levelObject->bezierGround, bezierCurveDatas);
    TryAddLevelData(levelObject, levelObject->ferr, ferrDatas);
    TryAddLevelData(levelObject, levelObject->matchable, matchableDatas);
    TryAddLevelData(levelObject, levelObject->portal, portalDatas);
    TryAddLevelData(levelObject, levelObject->paintObject, paintObjectDatas);
}

} // namespace VurOzaCore
