#pragma once

#include <string>

#include "framework/kernel/MonoBehaviour.h"

namespace Vantu::UI
{

/// Puts the renderer on its object on a configured sorting layer and order before its first frame.
class Sorting : public MonoBehaviour
{
public:
    std::string m_layer = "Default";
    int m_order = 0;

protected:
    void OnStart() override;
};

} // namespace Vantu::UI
