#pragma once

#include <functional>

#include "board/IBlastable.h"
#include "engine/core/Component.h"

namespace VurOzaCore
{

/// A wall that blasts cannot pass: blast areas drop what lies behind it (its colliders sit on the
/// "Ground" layer), and a blast that reaches it only makes it shine. It is never destroyed.
class BirdProof : public engine::Component, public IBlastable
{
public:
    /// The wall shine; set by content, may be empty.
    std::function<void()> playWallShine;

    void OnBlast() override;
    int ShineCount() const { return m_shines; }

private:
    int m_shines = 0;
};

} // namespace VurOzaCore
