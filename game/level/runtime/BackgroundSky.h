#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace VurOzaCore
{

class BackgroundParallaxLayer;

/// The root of a level's sky: its clock drives the drift of the parallax layers in its tree, and
/// when the level has loaded it places every background object of its tree against the level's
/// extent, SkyWidth wide.
class BackgroundSky : public engine::Component
{
public:
    static constexpr const char* SORTING_LAYER = "CoreBackground";

    /// The sky clock's rate (scaled seconds × m_speed).
    float m_speed = 0.0f;
    float SkyWidth = 6.0f;

    /// Initialises every background object of the tree (layers included) in tree order, with the
    /// main camera and its level camera, and collects the layers again (a template's tree is whole
    /// only once it is built).
    void OnLevelLoaded();
    /// Puts every sprite renderer of the tree on "CoreBackground" at order 0.
    void ResetOrderInLayers();
    float SkyTime() const { return m_time; }

    void OnEnable() override;
    void Update() override;

private:
    /// The layers of the tree, which the clock advances.
    void CollectLayers();

    std::vector<engine::Ref<BackgroundParallaxLayer>> m_childLayers;
    float m_time = 0.0f;
    float m_previousTime = 0.0f;
};

/// A sky template and the level depth from which it is used.
struct BackgroundSkyDefault
{
    float Height = 0.0f;
    const engine::Template* Sky = nullptr;
};

} // namespace VurOzaCore
