#pragma once

#include <functional>

#include "engine/core/Vector3.h"
#include "framework/geometry/Bezier.h"
#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

/// A goal piece on its way from the board to its HUD widget: a curved flight on real time (so slow
/// motion does not hold it), its arrival action once, then it destroys itself.
class GoalPieceFlyer : public Vantu::MonoBehaviour
{
public:
    /// Seconds of real time from start to landing.
    float m_duration = 0.6f;

    /// Starts the flight from where the piece stands to targetPosition (same space as its position).
    void Init(engine::Vector3 targetPosition, std::function<void()> onArrived);
    bool IsFlying() const { return m_flying; }

protected:
    void OnUpdate() override;
    /// The flight's path from start to targetPosition: a curve swinging to one side.
    virtual void CalculatePath(engine::Vector3 start, engine::Vector3 targetPosition);

    Vantu::Bezier m_curve;

private:
    engine::Vector3 m_targetPosition;
    std::function<void()> m_onArrived;
    double m_startTime = 0.0;
    bool m_flying = false;
};

} // namespace VurOzaCore
