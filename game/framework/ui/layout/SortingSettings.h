#pragma once

#include <string>

namespace Vantu
{

/// A configurable place in the draw order: a sorting layer name and an order within it.
struct SortingSettings
{
    std::string layer = "Default";
    int order = 0;
};

} // namespace Vantu
