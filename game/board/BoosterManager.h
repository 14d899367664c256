#pragma once

#include <vector>

#include "board/ILevelRoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

/// The booster service: the boosters on the board and whether a blast is in progress. Forming,
/// activation, blasts and fusion join it with the board issue.
class BoosterManager : public Vantu::MonoBehaviour
{
public:
    /// The boosters lying on the board.
    std::vector<engine::Ref<engine::GameObject>> boosters;
    /// The most boosters activated in one chain during the level.
    int maxActivatedBoosters = 0;

    /// Remembers the level root.
    void Init(ILevelRoot& level) { m_level = &level; }
    ILevelRoot* GetLevel() const { return m_level.Get(); }
    /// Whether a booster blast is in progress.
    bool HasActiveBoosters() const { return m_activeBlasts > 0; }
    /// Forgets blasts still counted as running (a new level starts).
    void ResetActiveBoosters() { m_activeBlasts = 0; }
    /// The number of boosters on the board (destroyed ones not counted).
    int BoosterCount() const;
    /// The lowest booster y, never above 0 (0 without boosters).
    float GetLowestBoosterPosition() const;

private:
    engine::InterfaceRef<ILevelRoot> m_level;
    int m_activeBlasts = 0;
};

} // namespace VurOzaCore
