/*
 * Turns the object each frame by speed times smoothed frame time, so 90 degrees per second at 0.02
 * s adds 1.8 degrees.
 */
#include "framework/ui/animation/UIRotator.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Vantu
{

void UIRotator::OnUpdate()
{
    engine::Transform& transform = GetTransform();
    const engine::Quaternion turn =
        engine::Quaternion::Euler({0.0f, 0.0f, m_rotationSpeed * GetRuntime().GetTime().SmoothDeltaTime()});
    transform.SetLocalRotation(transform.GetLocalRotation() * turn);
}

} // namespace Vantu
