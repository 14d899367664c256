#pragma once

#include <vector>

#include "engine/core/Template.h"

namespace VurOzaCore
{

/// A template or level object that knows what it spawns and emits, so that the pools and particle
/// systems can be warmed up before the level starts.
class IPreWarmable
{
public:
    virtual ~IPreWarmable() = default;

    /// The templates one instance of this object brings along (duplicates allowed).
    virtual std::vector<const engine::Template*> GetPrewarmedObjects() const = 0;
    /// The particle systems this object may emit for a variant: index is a colour or spawn index,
    /// extraIndex a variant flag set (1 chained, 2 magic); -1 for either means any.
    virtual std::vector<const engine::Template*> GetPrewarmedParticles(int index, int extraIndex) const = 0;
};

} // namespace VurOzaCore
