#pragma once

#include <memory>

#include "engine/render/Font.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// Sets the system's sans-serif font on the plain label of its object at creation.
class SystemFont : public MonoBehaviour
{
protected:
    void OnAwake() override;

private:
    static std::shared_ptr<engine::Font> s_systemFont;
};

} // namespace Vantu
