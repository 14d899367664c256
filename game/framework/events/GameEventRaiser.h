#pragma once

#include "engine/core/Ref.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// A component that raises its configured channel when a control or animation calls it.
class GameEventRaiser : public MonoBehaviour
{
public:
    engine::Ref<GameEvent> targetEvent;

    /// Raises the channel without payload; does nothing when none is set.
    void RaiseEvent();
};

} // namespace Vantu
