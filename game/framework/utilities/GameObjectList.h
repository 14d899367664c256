#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// A list of scene objects configured as one value.
struct GameObjectList
{
    std::vector<engine::Ref<engine::GameObject>> Objects;
};
