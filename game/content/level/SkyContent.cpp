/*
 * Registers the sky and its two cloud shapes as templates, whose factories build the objects only
 * when a template is instantiated. The sky's factory makes a root with a gradient quad, hills, two
 * cloud layers and a listener as children, and the local z of each drawn child sets its depth. It
 * keeps references to the cloud templates and the levelLoaded pointer, so all three must outlive
 * the sky template. When levelLoaded is raised, the listener passes it to the BackgroundSky on the
 * root.
 */
#include "content/level/SkyContent.h"

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventBehaviour.h"
#include "level/runtime/BackgroundObject.h"
#include "level/runtime/BackgroundParallaxLayer.h"
#include "level/runtime/BackgroundSky.h"

namespace
{
using engine::GameObject;
using engine::Runtime;
using engine::Transform;
using VurOzaCore::BackgroundObject;
using VurOzaCore::BackgroundParallaxLayer;
using VurOzaCore::BackgroundSky;

// Used for both the gradient quad and BackgroundSky's SkyWidth, so the two stay equal.
constexpr float SKY_WIDTH = 8.0f;
constexpr engine::Color SKY_TOP{0.74f, 0.89f, 1.0f, 1.0f};
constexpr engine::Color SKY_BOTTOM{0.36f, 0.6f, 0.9f, 1.0f};
constexpr engine::Color HILLS{0.47f, 0.66f, 0.86f, 1.0f};
constexpr engine::Color CLOUD{1.0f, 1.0f, 1.0f, 0.85f};
constexpr engine::Color FAR_CLOUD{0.9f, 0.95f, 1.0f, 0.5f};
// Farther pieces stand deeper (larger z is drawn first).
constexpr float GRADIENT_Z = 3.0f;
// Shared by the hills and the far cloud layer, so z alone does not order those two.
constexpr float FAR_Z = 2.0f;
constexpr float NEAR_Z = 1.0f;

/// A quad one unit tall and the sky's width, its colour running from top to bottom: stretched over
/// the extent by its object's AutoSize.
std::shared_ptr<engine::Mesh> GradientQuad()
{
    auto mesh = std::make_shared<engine::Mesh>("SkyGradient");
    const float half = SKY_WIDTH * 0.5f;
    // Counter-clockwise from the bottom left; with a width of 8 the x values run from -4 to 4.
    mesh->vertices = {{-half, -0.5f, 0.0f}, {half, -0.5f, 0.0f}, {half, 0.5f, 0.0f}, {-half, 0.5f, 0.0f}};
    // Colours pair with vertices by index, two bottom corners and then two top ones, so both lists
    // must be reordered together.
    mesh->colors = {SKY_BOTTOM, SKY_BOTTOM, SKY_TOP, SKY_TOP};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

/// A soft shape of circles (x, y, diameter in units) in one colour, under parent.
void AddCircles(Runtime& runtime, GameObject& parent, const char* name, engine::Color colour,
                std::initializer_list<engine::Vector3> circles)
{
    for (const engine::Vector3& c : circles)
    {
        GameObject& blob = runtime.CreateGameObject(name, &parent.GetTransform());
        blob.GetTransform().SetLocalPosition({c.x, c.y, 0.0f});
        auto& sprite = blob.AddComponent<engine::SpriteRenderer>();
        // Here z carries the diameter, not a depth: 3.2 units gives a shape of 320 by 320.
        sprite.SetSprite(engine::Sprite::CreateShape(name, engine::SpriteShape::Circle, {c.z * 100.0f, c.z * 100.0f}));
        sprite.SetColor(colour);
    }
}

// Scales the offsets and diameters by size: at 0.6 the side circles sit at x = -0.21 and 0.21 with
// diameter 0.36. The factory captures name as a bare pointer, so pass a string literal or other
// text that outlives the template.
const engine::Template& RegisterCloud(Runtime& runtime, const char* name, engine::Color colour, float size)
{
    return runtime.GetTemplates().Register(
        {std::string("Sky/") + name, [name, colour, size](Runtime& rt, Transform* parent) -> GameObject& {
             GameObject& cloud = rt.CreateGameObject(name, parent);
             AddCircles(rt, cloud, name, colour,
                        {{-0.35f * size, 0.0f, 0.6f * size},
                         {0.0f, 0.12f * size, 0.75f * size},
                         {0.35f * size, 0.0f, 0.6f * size}});
             return cloud;
         }});
}

// The layer stores the address of the cloud template, which must therefore outlive it.
BackgroundParallaxLayer& AddCloudLayer(Runtime& runtime, GameObject& sky, const engine::Template& cloud, float depth,
                                       float speed, float density, float z)
{
    GameObject& object = runtime.CreateGameObject("CloudLayer", &sky.GetTransform());
    object.GetTransform().SetLocalPosition({0.0f, 0.0f, z});
    auto& layer = object.AddComponent<BackgroundParallaxLayer>();
    layer.m_depth = depth;
    layer.m_speed = speed;
    layer.m_randomPosition = true;
    layer.m_objectDensity = density;
    layer.m_objectTemplate = &cloud;
    runtime.Instantiate(cloud, &object.GetTransform());
    return layer;
}

} // namespace

const engine::Template& RegisterLevelSky(Runtime& runtime, Vantu::GameEvent* levelLoaded)
{
    const engine::Template& cloud = RegisterCloud(runtime, "Cloud", CLOUD, 1.0f);
    const engine::Template& farCloud = RegisterCloud(runtime, "FarCloud", FAR_CLOUD, 0.6f);
    return runtime.GetTemplates().Register(
        {"Sky", [levelLoaded, &cloud, &farCloud](Runtime& rt, Transform* parent) -> GameObject& {
             GameObject& root = rt.CreateGameObject("Sky", parent);
             auto& sky = root.AddComponent<BackgroundSky>();
             sky.m_speed = 1.0f;
             sky.SkyWidth = SKY_WIDTH;

             GameObject& gradient = rt.CreateGameObject("Gradient", &root.GetTransform());
             gradient.GetTransform().SetLocalPosition({0.0f, 0.0f, GRADIENT_Z});
             gradient.AddComponent<BackgroundObject>().Position.AutoSize = true;
             auto& mesh = gradient.AddComponent<engine::MeshRenderer>();
             mesh.SetMesh(GradientQuad());
             mesh.SetSortingLayerName(BackgroundSky::SORTING_LAYER);

             GameObject& hills = rt.CreateGameObject("Hills", &root.GetTransform());
             hills.GetTransform().SetLocalPosition({0.0f, 0.0f, FAR_Z});
             hills.AddComponent<BackgroundObject>().Position.BottomSizeOffset = 0.6f;
             // The circles overlap and span x from -4.2 to 4.5, so they cover the sky's 8 units
             // without a gap.
             AddCircles(rt, hills, "Hill", HILLS, {{-2.6f, 0.0f, 3.2f}, {0.4f, -0.3f, 3.6f}, {3.0f, 0.1f, 3.0f}});

             AddCloudLayer(rt, root, farCloud, 0.8f, 0.05f, 6.0f, FAR_Z);
             AddCloudLayer(rt, root, cloud, 0.4f, 0.04f, 4.0f, NEAR_Z);
             // Called once the gradient, hills and cloud layers exist; add new drawn parts above
             // it.
             sky.ResetOrderInLayers();

             GameObject& listener = rt.CreateGameObject("LevelLoadedListener", &root.GetTransform());
             auto& loaded = listener.AddComponent<Vantu::GameEventBehaviour>();
             loaded.gameEventListener.SetListenEvent(levelLoaded);
             // Bound to this instance's own sky, so each instantiated sky answers the event for
             // itself.
             loaded.gameEventListener.Response().Add(sky, "OnLevelLoaded", &BackgroundSky::OnLevelLoaded);
             return root;
         }});
}
