#pragma once

#include "engine/core/Asset.h"
#include "framework/events/GameEventListener.h"
#include "screens/play/IPlayLevelFlow.h"

namespace VurOzaCore
{
class CoreManager;
}

/// The play popups' view of the level manager, and the saga popup's load channel answered by a
/// saga level start. A configured asset.
class CorePlayLevelFlow final : public engine::Asset, public IPlayLevelFlow
{
public:
    VurOzaCore::CoreManager* coreManager = nullptr;
    Vantu::GameEventListener loadSagaLevelListener;

    bool GetLevelJsonByNumber(int levelNumber, const VurOzaCore::ILevelStore::LevelLoaded& onLevelLoaded) override;
    void GetLevelJsonByName(const std::string& levelName,
                            const VurOzaCore::ILevelStore::LevelLoaded& onLevelLoaded) override;
    void TryDownloadLevels(bool downloadAllLevelAssets) override;
    bool IsDownloadingLevelFiles() const override;
    bool TryProcessBuiltInLevels() override;
    void SetOriginScreenToMap() override;
    void LoadSagaLevel();
};
