#pragma once

#include <array>

#include "engine/core/Asset.h"
#include "framework/events/GameEventListener.h"

namespace VurOzaCore
{
class CoreManager;
}

/// Answers the level flow's way out until the map and the play popups exist: the retry channel
/// loads the same level again, the exit and abandon channels end the run.
class FlowExits : public engine::Asset
{
public:
    VurOzaCore::CoreManager* coreManager = nullptr;
    /// Retry, peak retry, abandon and level-complete exit.
    std::array<Vantu::GameEventListener, 4> listeners;

    void Retry();
    void EndRun();
    /// Starts every listener with this asset as their parent.
    void Listen();
};
