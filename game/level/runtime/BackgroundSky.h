#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace VurOzaCore
{

/// Marks the sky object of a level's background (its drawing comes with the backgrounds).
class BackgroundSky : public engine::Component
{};

/// A sky template and the level depth from which it is used.
struct BackgroundSkyDefault
{
    float Height = 0.0f;
    const engine::Template* Sky = nullptr;
};

} // namespace VurOzaCore
