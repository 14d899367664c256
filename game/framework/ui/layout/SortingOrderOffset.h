#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// At creation sets the sorting order of the renderer on its object to a reference renderer's order
/// plus Offset. The reference is OffsetFromTarget, or without one the own renderer, so that an
/// untargeted offset adds up once per creation.
class SortingOrderOffset : public MonoBehaviour
{
public:
    engine::Ref<engine::Renderer> OffsetFromTarget;
    int Offset = 0;

protected:
    void OnAwake() override;
};

} // namespace Vantu
