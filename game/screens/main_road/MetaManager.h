#pragma once

#include "engine/core/Routine.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/ManagerAsset.h"
#include "level/runtime/SceneContainer.h"
#include "meta/GameParameters.h"

/// Opens the map scene whenever the game raises its load-map channel (the splash and the level
/// flow do). A configured manager asset.
class MetaManager : public Vantu::ManagerAsset
{
public:
    // Wired by content; may be null.
    VurOzaCore::SceneContainer* sceneContainer = nullptr;
    TamselMeta::GameParameters* gameParameters = nullptr;
    /// Configured with the load-map channel; its response calls LoadMetaLevel.
    Vantu::GameEventListener loadMetaLevelListener;

    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    void Reset() override;
    void OnDisable() override { Reset(); }

    /// Loads the map scene on the game-scope runner, so the load outlives the scene it replaces.
    void LoadMetaLevel();

private:
    engine::Routine LoadRoutine();
};
