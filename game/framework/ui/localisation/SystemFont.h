#pragma once

#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// Sets the system's sans-serif font on the plain label of its object at creation.
class SystemFont : public MonoBehaviour
{
protected:
    void OnAwake() override;
};

} // namespace Vantu
