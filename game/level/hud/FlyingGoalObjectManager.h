#pragma once

#include <functional>
#include <vector>

#include "board/IGoalFlyers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/kernel/Variable.h"
#include "level/data/LevelGoalsData.h"

namespace VurOzaCore
{

class Matchable;

/// One kind of goal piece: the goal pattern (type, target kind, target id), the HUD object the
/// pieces aim at and the template of the piece (its root carries a GoalPieceFlyer).
struct FlyingGoalTargetInfo
{
    engine::Ref<engine::GameObject> Target;
    LevelGoalsData::SingleGoal Goal;
    const engine::Template* Prefab = nullptr;
};

/// The HUD-side service of goal pieces, found through ManagerVariable: per kind of goal the piece
/// template and the HUD aim. Board positions are taken to the HUD through the screen (the HUD is a
/// screen-space canvas, whose positions are screen pixels). Pieces fly on real time.
class FlyingGoalObjectManager : public Vantu::MonoBehaviour, public IGoalFlyers
{
public:
    std::vector<FlyingGoalTargetInfo> Targets;
    engine::Ref<Vantu::GameObjectVariable> ManagerVariable;
    /// The camera the board is seen through; the main camera when unset.
    engine::Ref<engine::Camera> m_levelCamera;
    /// The camera of the HUD canvas; unset for a screen-space canvas, whose positions are screen pixels.
    engine::Ref<engine::Camera> m_hudCamera;

    /// The first entry equal to goal (goal equality), or null.
    FlyingGoalTargetInfo* FindTargetInfo(const LevelGoalsData::SingleGoal& goal);
    /// The first entry for collecting balls of the ball's colour, or null.
    FlyingGoalTargetInfo* FindTargetInfo(const Matchable& matchable);
    /// Aims every entry equal to goal at target.
    void SetTarget(const LevelGoalsData::SingleGoal& goal, engine::GameObject& target) override;
    /// Flies a piece from source to the goal's aim and runs onDone when it lands. Without an entry
    /// (logged), an aim or a piece template, onDone runs at once and the answer is false.
    bool SpawnFlyingObject(const LevelGoalsData::SingleGoal& goal, const engine::GameObject& source,
                           std::function<void()> onDone, bool isFirstOrLastEgg) override;
    bool SpawnFlyingObject(const LevelGoalsData::SingleGoal& goal, const engine::GameObject& source,
                           const engine::GameObject& target, std::function<void()> onDone) override;
    /// Pieces under way.
    int FlyingCount() const;

    /// The HUD point where a board position shows.
    engine::Vector3 BoardToHud(engine::Vector3 boardPosition);
    /// The point of toCamera's world that shows at the screen place where pos shows through
    /// fromCamera (at distance 10, z 0). A null camera stands for screen space (pixels): pos is
    /// taken as a screen point, or the screen point is the answer.
    static engine::Vector3 TransformPoint(const engine::Camera* fromCamera, const engine::Camera* toCamera,
                                          engine::Vector3 pos);

protected:
    void OnAwake() override;

private:
    /// The entry's piece at start (a HUD point) flying to aim (a HUD point); onDone when it lands.
    void Launch(const FlyingGoalTargetInfo& info, engine::Vector3 start, engine::Vector3 aim,
                std::function<void()> onDone, bool isFirstOrLastEgg);
};

} // namespace VurOzaCore
