#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace VurOzaCore
{

/// The names of the meta (map) scene and the core (level) scene. A configured asset.
class SceneContainer : public engine::Asset
{
public:
    std::string metaSceneName;
    std::string coreSceneName;

    const std::string& MetaScene() const { return metaSceneName; }
    const std::string& CoreScene() const { return coreSceneName; }
};

} // namespace VurOzaCore
