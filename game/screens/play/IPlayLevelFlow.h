#pragma once

#include <string>

#include "level/data/ILevelStore.h"

/// What a play popup needs of the level flow, which stands above the screens: the level texts, a
/// download of the level packs, the switch to the built-in packs and the level's origin screen.
class IPlayLevelFlow
{
public:
    virtual ~IPlayLevelFlow() = default;
    /// False when there is no such level number (from 1); calls back with the empty text then.
    virtual bool GetLevelJsonByNumber(int levelNumber, const VurOzaCore::ILevelStore::LevelLoaded& onLevelLoaded) = 0;
    /// A named level (the peak event's); calls back with the empty text when there is none.
    virtual void GetLevelJsonByName(const std::string& levelName,
                                    const VurOzaCore::ILevelStore::LevelLoaded& onLevelLoaded) = 0;
    virtual void TryDownloadLevels(bool downloadAllLevelAssets) = 0;
    virtual bool IsDownloadingLevelFiles() const = 0;
    virtual bool TryProcessBuiltInLevels() = 0;
    /// The level about to start was entered from the map.
    virtual void SetOriginScreenToMap() = 0;
};
