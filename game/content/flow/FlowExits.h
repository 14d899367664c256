#pragma once

#include <array>

#include "engine/core/Asset.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"

namespace VurOzaCore
{
class CoreManager;
}

/// Answers the level flow's way out: the retry channel loads the same level again, the exit and
/// abandon channels go back to the map. A run that plays one level from the command line ends
/// there instead, and its splash hands over to nothing.
class FlowExits : public engine::Asset
{
public:
    VurOzaCore::CoreManager* coreManager = nullptr;
    /// Raised to open the map; null ends the run at the level's end.
    Vantu::GameEvent* loadMetaLevelEvent = nullptr;
    /// Set by a run that plays its own level.
    bool quitAfterLevel = false;
    /// Retry, peak retry, abandon, level-complete exit, the splash's level start and its map.
    std::array<Vantu::GameEventListener, 6> listeners;

    void Retry();
    void EndRun();
    /// The splash's way into the saga level of a new player.
    void PlaySagaLevel();
    /// The splash's way to the map.
    void ShowMap();
    /// Starts every listener with this asset as their parent.
    void Listen();
};
