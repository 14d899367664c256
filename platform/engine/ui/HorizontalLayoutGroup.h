#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine
{

/// Children in a row, left to right.
class HorizontalLayoutGroup : public LinearLayoutGroup
{
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

/// Children in a column, top to bottom.
class VerticalLayoutGroup : public LinearLayoutGroup
{
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

} // namespace engine
