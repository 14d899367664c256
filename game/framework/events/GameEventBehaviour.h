#pragma once

#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// A component that listens to one channel while it is enabled.
class GameEventBehaviour : public MonoBehaviour
{
public:
    GameEventListener gameEventListener;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Vantu
