#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/geometry/Bezier.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/kernel/Variable.h"

/// A flying icon: from where it stands it follows a randomly bent curve to its target under the
/// configured timing curves, then calls back (and is destroyed when asked).
class RewardObjectFloater : public Vantu::MonoBehaviour
{
public:
    using Action = std::function<void()>;

    // Configuration, wired by the template; curves may be null (no bend, speed 1, scale 1; without
    // a position curve the flight has no length and lands at once).
    // Wired by content; may be null.
    Vantu::AnimationCurveVariable* Position = nullptr;
    Vantu::AnimationCurveVariable* Scaling = nullptr;
    Vantu::AnimationCurveVariable* CurveAmount = nullptr;
    Vantu::AnimationCurveVariable* SpeedRandomization = nullptr;
    Vantu::AnimationCurveVariable* SpeedMultiplierPerX = nullptr;
    Vantu::AnimationCurveVariable* SpeedMultiplierPerY = nullptr;
    const engine::Template* EffectOnReachTarget = nullptr;
    float CurveDistanceFromStartPoint = 1.0f;
    engine::Ref<engine::Image> m_background;
    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::TextGraphic> m_text;
    bool TurnTowardsTarget = false;

    /// Makes an icon of prefab under parent (drawn on top) at start, flying to target in game time
    /// and destroyed on arrival; null (logged) when the template has no floater.
    static RewardObjectFloater* Create(engine::Runtime& runtime, const engine::Template& prefab,
                                       engine::Transform* parent, engine::Vector3 start, engine::Vector3 target,
                                       Action onReachTarget);

    /// Starts the flight from the icon's position.
    void Init(engine::Vector3 target, Action callback, bool useRealtime, bool destroyOnTarget);
    void Setup(std::shared_ptr<engine::Sprite> sprite, const std::string& text);
    /// The start point in viewport coordinates, read by the speed factors; set before Init.
    void SetViewPortPoint(engine::Vector3 point) { m_screenPosition = point; }
    void SetCallback(Action callback) { m_onComplete = std::move(callback); }
    /// Flies again from the first start along a new random path.
    void Replay();
    float GetTime() const;

    /// The bend's control point: halfway (times curveDistance) along start to target, pushed
    /// sideways by bend times the distance. Equal points give the start itself.
    static engine::Vector3 Midpoint(engine::Vector3 start, engine::Vector3 target, float bend, float curveDistance);

    bool IsFlying() const { return m_flying; }
    engine::Vector3 Midpoint() const { return m_midpoint; }
    float SpeedMultiplier() const { return m_speedMultiplier; }

protected:
    virtual void CalculatePath();
    virtual void UpdateFunction();
    void OnUpdate() override;

private:
    void Arrive();
    void StartFlight();

    Action m_onComplete;
    engine::Vector3 m_targetPosition;
    engine::Vector3 m_startPosition;
    engine::Vector3 m_midpoint;
    Vantu::Bezier m_curve;
    float m_startTime = 0.0f;
    float m_speedMultiplier = 1.0f;
    engine::Vector3 m_screenPosition;
    bool m_useRealtime = false;
    bool m_destroyOnTarget = true;
    bool m_flying = false;
};
