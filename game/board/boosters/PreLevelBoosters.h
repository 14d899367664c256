#pragma once

#include <vector>

#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/data/IPreLevelBoosterSource.h"

namespace VurOzaCore
{
class BoosterManager;
class ILevelRoot;
class Matchable;
} // namespace VurOzaCore

/// Drops the win-streak boosters into free gaps beside random visible balls shortly after the level
/// has started, each with a sparkle and a quick growth.
class PreLevelBoosters : public Vantu::MonoBehaviour
{
public:
    // Wired by content; may be null.
    engine::InterfaceRef<VurOzaCore::IPreLevelBoosterSource> m_winStreakEventManager;
    engine::InterfaceRef<VurOzaCore::ILevelRoot> m_level;
    engine::Ref<VurOzaCore::BoosterManager> m_boosterManager;
    const engine::Template* m_streakParticles = nullptr;
    /// For the log lines.
    int currentLevel = 0;

    float m_tweenDuration = 1.0f;
    float m_delayBetweenBoosters = 0.5f;
    float m_delayAfterNormalTransition = 2.0f;
    float m_delayAfterSkipTransition = 3.0f;

    static constexpr int MAX_ATTEMPTS = 20;
    static constexpr int OVERLAP_BUFFER = 20;

    void CreateBoosters(bool transitionsSkipped);
    engine::Routine SpawnBoosters(bool transitionsSkipped, int count);
    void TweenBooster(engine::GameObject& object);
    bool FindSpawnPositions(int spawns, std::vector<engine::Vector3>& points);
    bool FindMatchableTargets(int count, std::vector<VurOzaCore::Matchable*> candidates,
                              std::vector<engine::Vector3>& points);
    bool FindEmptyPointNear(VurOzaCore::Matchable& middle, engine::Vector3& point);
};
