#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Vantu
{

/// The only script of the boot scene: one frame after start it loads the loader's scene, which
/// replaces the boot scene.
class LoadScene : public engine::Component
{
public:
    void Start() override;

private:
    engine::Routine LoadRoutine();
};

} // namespace Vantu
