#pragma once

#include "board/IBlastable.h"
#include "engine/core/Component.h"

namespace VurOzaCore
{

/// A wall that blasts cannot pass: blast areas drop what lies behind it, the wall itself is hit.
class BirdProof : public engine::Component, public IBlastable
{
public:
    /// The wall is never destroyed; its shine joins with the level objects.
    void OnBlast() override {}
};

} // namespace VurOzaCore
