#pragma once

#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// Spins its object about its local z axis, at a steady speed however uneven the frames are.
class UIRotator : public MonoBehaviour
{
public:
    /// Degrees per second.
    float m_rotationSpeed = 0.0f;

protected:
    void OnAwake() override { RegisterUpdate(); }
    void OnUpdate() override;
};

} // namespace Vantu
