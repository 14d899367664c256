/*
 * Passes play-flow calls on to the CoreManager and gives each a defined outcome when no manager is
 * set: level requests still call back, queries return false and commands do nothing.
 */
#include "content/ui/CorePlayLevelFlow.h"

#include "flow/CoreManager.h"

bool CorePlayLevelFlow::GetLevelJsonByNumber(int levelNumber, const VurOzaCore::ILevelStore::LevelLoaded& onLevelLoaded)
{
    if (coreManager == nullptr)
    {
        // The callback runs before this method returns, so callers must be ready for it while
        // still inside their own call.
        onLevelLoaded(std::string());
        return false;
    }
    return coreManager->GetLevelJsonByNumber(levelNumber, onLevelLoaded);
}

void CorePlayLevelFlow::GetLevelJsonByName(const std::string& levelName,
                                           const VurOzaCore::ILevelStore::LevelLoaded& onLevelLoaded)
{
    if (coreManager == nullptr)
    {
        onLevelLoaded(std::string());
        return;
    }
    coreManager->GetLevelJsonByName(levelName, onLevelLoaded);
}

void CorePlayLevelFlow::TryDownloadLevels(bool downloadAllLevelAssets)
{
    if (coreManager != nullptr)
    {
        coreManager->TryDownloadLevels(downloadAllLevelAssets);
    }
}

bool CorePlayLevelFlow::IsDownloadingLevelFiles() const
{
    // False means either no manager or no download running; callers can't tell the two apart.
    return coreManager != nullptr && coreManager->IsDownloadingLevelFiles();
}

bool CorePlayLevelFlow::TryProcessBuiltInLevels()
{
    return coreManager != nullptr && coreManager->TryProcessBuiltInLevels();
}

void CorePlayLevelFlow::SetOriginScreenToMap()
{
    if (coreManager != nullptr)
    {
        coreManager->OriginScreen = VurOzaCore::CoreManager::Screens::Map;
    }
}

void CorePlayLevelFlow::LoadSagaLevel()
{
    if (coreManager != nullptr)
    {
        coreManager->LoadSagaLevel();
    }
}
