#pragma once

#include "board/IBlastable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VurOzaCore
{

class MaterialAnimator;

/// A wall that blasts cannot pass: blast areas drop what lies behind it (its colliders sit on the
/// "Ground" layer), and a blast that reaches it only makes it shine, through the level's material
/// animator (found in the scene when the wall starts; none, no shine). It is never destroyed.
class BirdProof : public engine::Component, public IBlastable
{
public:
    void Start() override;
    void OnBlast() override;
    int ShineCount() const { return m_shines; }

private:
    engine::Ref<MaterialAnimator> m_materialAnimator;
    int m_shines = 0;
};

} // namespace VurOzaCore
