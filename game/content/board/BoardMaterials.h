#pragma once

#include <memory>

#include "engine/render/Material.h"

/// The materials the board's objects share within a run (a registry value): the bird-proof walls'
/// one material, whose shine the level's material animator drives.
struct BoardMaterials
{
    std::shared_ptr<engine::Material> birdProofWall = std::make_shared<engine::Material>("BirdProofWall");
};
