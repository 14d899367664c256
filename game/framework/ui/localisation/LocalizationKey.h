#pragma once

#include <string>

namespace Vantu::UI
{

/// A configured localisation key.
struct LocalizationKey
{
    std::string Value;
};

} // namespace Vantu::UI
