/*
 * Checks which renderers the render server lists and in what order, without drawing anything.
 * Renderers join the list when their component is added. Names read back from the sorted list show
 * the effect of layers, orders, depth, switching off, destruction and repeated registration.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test
{
namespace
{

// One row of the ordering table. Rows are created from first to last, so their position also
// decides ties.
struct Placed
{
    const char* name;
    const char* layer;
    int order;
    float z;
};

TEST(RenderOrder, LayerThenOrderThenFarthestThenCreation)
{
    Runtime runtime;
    RenderServer& server = runtime.GetServer<RenderServer>();
    // Layers are named from back to front, and this order outranks the sorting order: "effect" at
    // -5 still comes last and "back" at 9 first.
    server.SetSortingLayers({"Background", "Default", "Balls", "Effects"});
    const Placed placed[] = {
        {"effect", "Effects", -5, 0.0f},  {"ballHigh", "Balls", 3, 0.0f},  {"ballLowNear", "Balls", 1, -1.0f},
        {"ballLowFar", "Balls", 1, 2.0f}, {"back", "Background", 9, 0.0f}, {"unknown", "NoSuchLayer", 0, 0.0f},
        {"default", "Default", 0, 0.0f},
    };
    for (const Placed& p : placed)
    {
        GameObject& object = runtime.CreateGameObject(p.name);
        object.GetTransform().SetPosition({0.0f, 0.0f, p.z});
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSortingLayerName(p.layer);
        renderer.SetSortingOrder(p.order);
    }
    std::vector<std::string> names;
    // Within "Balls", order 1 comes before 3. At equal order z = 2 comes before z = -1, the
    // farther one first.
    for (Renderer* renderer : server.GetSortedRenderers())
    {
        names.push_back(renderer->GetGameObject().GetName());
    }
    // An unknown layer draws as Default; same keys keep creation order.
    EXPECT_EQ(names, (std::vector<std::string>{"back", "unknown", "default", "ballLowFar", "ballLowNear", "ballHigh",
                                               "effect"}));
}

TEST(RenderOrder, DisabledAndInactiveRenderersAreLeftOut)
{
    Runtime runtime;
    GameObject& a = runtime.CreateGameObject("a");
    SpriteRenderer& ra = a.AddComponent<SpriteRenderer>();
    GameObject& b = runtime.CreateGameObject("b");
    b.AddComponent<SpriteRenderer>();
    RenderServer& server = runtime.GetServer<RenderServer>();
    EXPECT_EQ(server.GetSortedRenderers().size(), 2u);
    // One renderer is switched off itself and the other through its object. Either way it must
    // leave the list.
    ra.SetEnabled(false);
    b.SetActive(false);
    EXPECT_TRUE(server.GetSortedRenderers().empty());
    // Enabled again first, so that its absence afterwards is due to the destruction. The other
    // object is still inactive.
    ra.SetEnabled(true);
    runtime.DestroyImmediate(&a);
    EXPECT_TRUE(server.GetSortedRenderers().empty());
}

TEST(RenderOrder, EachRendererIsListedOnceThroughAddsAndRemovesInAnyOrder)
{
    Runtime runtime;
    std::vector<SpriteRenderer*> renderers;
    for (int i = 0; i < 6; ++i)
    {
        renderers.push_back(&runtime.CreateGameObject("r" + std::to_string(i)).AddComponent<SpriteRenderer>());
    }
    RenderServer& server = runtime.GetServer<RenderServer>();
    // Removals from the front, the middle and the back; repeated adds and removes change nothing.
    for (int i : {0, 3, 5})
    {
        server.RemoveRenderer(*renderers[static_cast<std::size_t>(i)]);
        server.RemoveRenderer(*renderers[static_cast<std::size_t>(i)]);
    }
    server.AddRenderer(*renderers[1]);
    // Number 3 was removed above and returns at its place by creation, not at the end. The second
    // add must not list it twice, and number 1 had never left.
    server.AddRenderer(*renderers[3]);
    server.AddRenderer(*renderers[3]);
    std::vector<std::string> names;
    for (Renderer* renderer : server.GetSortedRenderers())
    {
        names.push_back(renderer->GetGameObject().GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"r1", "r2", "r3", "r4"}));
    // The list hands out plain pointers, so a destroyed renderer has to be gone from it. Three of
    // the four remain.
    runtime.DestroyImmediate(&renderers[2]->GetGameObject());
    EXPECT_EQ(server.GetSortedRenderers().size(), 3u);
}

} // namespace
} // namespace engine::test
