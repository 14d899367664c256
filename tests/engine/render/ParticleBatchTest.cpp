/*
 * Checks particle systems at two levels. A counting backend records the calls, triangles and
 * vertex centre that a frame submits, which gives exact figures without rasterising. A software
 * surface shows the colours that result. The fixture supplies a camera at ten pixels a unit and
 * particle systems that emit nothing by themselves, so tests call Emit and then step the runtime
 * to draw. A step of zero seconds draws a frame without ageing the particles.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test
{
namespace
{

/// Counts the backend calls and triangles of each frame, drawing nothing.
class CountingBackend : public RenderBackend
{
public:
    int GetWidth() const override { return 200; }
    int GetHeight() const override { return 100; }
    bool IsDrawing() const override { return true; }
    // Resetting here makes the counters describe the latest frame alone. The centre is not reset
    // and keeps its value through a frame that draws nothing.
    void BeginFrame(float, float, float, float) override { calls = triangles = 0; }
    void SetClip(const std::optional<ClipRect>&) override {}
    void DrawTriangles(std::span<const RenderVertex> vertices, std::span<const int> indices, const Texture2D*) override
    {
        ++calls;
        triangles += static_cast<int>(indices.size()) / 3;
        // Cleared on each call, so the last batch of a frame decides the result. With no vertices
        // the loop is skipped and no division by zero arises.
        centre = {};
        for (const RenderVertex& vertex : vertices)
        {
            centre += Vector2{vertex.x, vertex.y} / static_cast<float>(vertices.size());
        }
    }
    void EndFrame() override {}
    std::optional<PixelBuffer> ReadPixels() override { return std::nullopt; }

    int calls = 0;
    int triangles = 0;
    /// The mean of the last call's vertices, in pixels from the top left.
    Vector2 centre;
};

class ParticleBatch : public testing::Test
{
protected:
    ParticleBatch()
    {
        GameObject& cameraObject = m_runtime.CreateGameObject("Camera");
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.SetOrthographicSize(5.0f); // 20 x 10 units on 200 x 100 pixels
        camera.SetBackgroundColor(Color::Black());
    }

    /// A still burst system (no speed, no gravity) of size-unit particles at position.
    ParticleSystem& AddSystem(const std::string& name, Transform* parent = nullptr, Vector3 position = {})
    {
        GameObject& object = m_runtime.CreateGameObject(name, parent);
        object.GetTransform().SetPosition(position);
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        ParticleSettings& settings = system.GetSettings();
        settings.playOnAwake = false;
        settings.loop = false;
        // With no rate and no bursts, particles come from Emit alone and the counts stay exact.
        settings.rateOverTime = 0.0f;
        settings.startSpeed = 0.0f;
        // Two units across is 20 pixels, a radius of 10 on the screen.
        settings.startSize = 2.0f;
        settings.startLifetime = 1.0f;
        settings.duration = 1.0f;
        settings.startColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        return system;
    }

    Runtime m_runtime;
};

TEST_F(ParticleBatch, AllParticlesOfASystemGoToTheBackendInOneCall)
{
    auto backend = std::make_unique<CountingBackend>();
    // The server takes ownership of the backend below. Moving the unique pointer does not move the
    // object, so this reference stays usable while the server keeps it.
    CountingBackend& counts = *backend;
    m_runtime.GetServer<RenderServer>().SetBackend(std::move(backend));
    ParticleSystem& system = AddSystem("Burst");
    // A frame without particles gives the baseline, so anything else the scene draws cancels out
    // of the comparison.
    m_runtime.Step(0.0f);
    const int calls = counts.calls;
    const int triangles = counts.triangles;
    system.Emit(20);
    m_runtime.Step(0.0f);
    EXPECT_EQ(counts.calls, calls + 1);
    // Each particle is expected to take 12 triangles, so 20 of them add 240 in a single call.
    EXPECT_EQ(counts.triangles, triangles + 20 * 12);
}

TEST_F(ParticleBatch, AParticleFollowsItsThrowUnderGravityWhateverTheFrameSplitAndVanishesAtItsEnd)
{
    auto backend = std::make_unique<CountingBackend>();
    CountingBackend& counts = *backend;
    m_runtime.GetServer<RenderServer>().SetBackend(std::move(backend));
    ParticleSystem& system = AddSystem("Throw");
    system.GetSettings().startVelocity = {2.0f, 3.0f, 0.0f};
    system.GetSettings().gravityModifier = 1.0f;
    system.GetSettings().startLifetime = 1.5f;
    struct Case
    {
        int frames;
        float seconds;
    };
    // Each case adds up to one second in different steps. Adding up velocity frame by frame would
    // land at a different height for each split, by several pixels, so the tight tolerance demands
    // a position worked out from the particle's age.
    for (const Case& c : {Case{10, 0.1f}, Case{4, 0.25f}, Case{5, 0.2f}})
    {
        SCOPED_TRACE(c.frames);
        // Removes the particle of the previous case, which would otherwise still be alive and
        // spoil the count.
        system.Clear();
        system.Emit(1);
        m_runtime.RunFrames(c.frames, c.seconds);
        // After 1 s: (2, 3 - 9.81 / 2) units, 10 pixels a unit from the centre (100, 50), y down.
        EXPECT_NEAR(counts.centre.x, 120.0f, 0.05f);
        EXPECT_NEAR(counts.centre.y, 50.0f - 10.0f * (3.0f - 4.905f), 0.05f);
        EXPECT_EQ(system.GetParticleCount(), 1);
    }
    // Half a second more brings the last particle to its lifetime of 1.5 s.
    m_runtime.RunFrames(5, 0.1f);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleBatch, AFrameWithABurstShowsItsColourWhereTheFrameWithoutIsBlack)
{
    m_runtime.GetServer<RenderServer>().SetBackend(SdlSurfaceBackend::Create(200, 100));
    ParticleSystem& system = AddSystem("Burst", nullptr, {2.0f, 1.0f, 0.0f});
    // Draws at the current moment and reads the surface back, with an empty buffer standing in if
    // nothing can be read.
    auto frame = [this] {
        m_runtime.Step(0.0f);
        return m_runtime.GetServer<RenderServer>().GetBackend().ReadPixels().value_or(PixelBuffer{});
    };
    const PixelBuffer without = frame();
    system.Emit(5);
    const PixelBuffer with = frame();
    // The burst's centre is (2, 1) in world units: pixel (120, 40) from the top; a far corner stays black.
    EXPECT_EQ(without.GetPixel(120, 40), 0x000000FFu);
    EXPECT_EQ(with.GetPixel(120, 40), 0xFF0000FFu);
    EXPECT_EQ(with.GetPixel(10, 90), without.GetPixel(10, 90));
}

// The particle sits at x = -5, column 50, and the wall at x = 5, column 150, so the two effects
// are checked apart in one scene.
TEST_F(ParticleBatch, ColourAndSizeBlendOverLifeAndTheShineBandSweepsAcrossASprite)
{
    m_runtime.GetServer<RenderServer>().SetBackend(SdlSurfaceBackend::Create(200, 100));
    ParticleSystem& system = AddSystem("Burst", nullptr, {-5.0f, 0.0f, 0.0f});
    system.GetSettings().endSizeFactor = 0.0f;
    system.GetSettings().endColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    // Lifetime is 1 s, so the half second stepped below is the middle of its life: size 2 x 0.5 =
    // 1 unit and red 0.5 x 255 = 127.5.
    system.Emit(1);
    m_runtime.Step(0.25f);
    m_runtime.Step(0.25f); // half-way: size 1, colour half red
    const PixelBuffer half = m_runtime.GetServer<RenderServer>().GetBackend().ReadPixels().value_or(PixelBuffer{});
    const std::uint32_t centre = half.GetPixel(50, 50);
    EXPECT_NEAR(static_cast<int>(centre >> 24), 128, 3);
    // Column 58 would still lie within the starting radius of 10 pixels, so black here proves that
    // the particle shrank.
    EXPECT_EQ(half.GetPixel(50 + 8, 50), 0x000000FFu); // beyond the shrunk radius of 5 pixels

    GameObject& wall = m_runtime.CreateGameObject("Wall");
    wall.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    SpriteRenderer& sprite = wall.AddComponent<SpriteRenderer>();
    sprite.SetSprite(Sprite::CreateShape("Wall", SpriteShape::Rectangle, {400.0f, 400.0f})); // 4 units
    // Pure blue has no red, so the red channel reveals where the shine brightens the wall.
    sprite.SetColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
    auto material = std::make_shared<Material>("Wall");
    sprite.SetMaterial(material);
    struct Case
    {
        float strength;
        float position;
        int brightColumn; // a column of the band, or -1 for none
    };
    // The wall spans columns 130..170; the band is 12 pixels wide and centred at 150 half-way.
    for (const Case& c : {Case{0.0f, 0.0f, -1}, Case{1.0f, 8.0f, -1}, Case{1.0f, 0.0f, 150}, Case{1.0f, -8.0f, -1}})
    {
        SCOPED_TRACE(c.position);
        material->SetFloat(Material::SHINE_STRENGTH, c.strength);
        material->SetFloat(Material::SHINE_POSITION, c.position);
        m_runtime.Step(0.0f);
        const PixelBuffer image = m_runtime.GetServer<RenderServer>().GetBackend().ReadPixels().value_or(PixelBuffer{});
        for (int x : {132, 140, 147, 150, 153, 160, 168})
        {
            const bool bright = (image.GetPixel(x, 50) >> 24) > 0x80;
            // Of the sampled columns, 147, 150 and 153 lie within 5 of the centre and should be
            // bright. The neighbours at 140 and 160 are 10 away, clear of the band's half width of
            // 6.
            EXPECT_EQ(bright, c.brightColumn >= 0 && x > c.brightColumn - 5 && x < c.brightColumn + 5) << x;
        }
    }
}

TEST(ParticleSystem, BurstCountsChildrenAndStopping)
{
    struct Count
    {
        float count;
        int particles;
    };
    for (const Count& c : {Count{2.4f, 2}, Count{2.5f, 3}, Count{0.0f, 0}, Count{-1.0f, 0}})
    {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments. Fractions round to the nearest whole, 2.5 goes up to 3, and negative counts
        // give 0.
        EXPECT_EQ((ParticleBurst{0.0f, c.count}.MaxCount()), c.particles) << c.count;
    }

    Runtime runtime;
    GameObject& root = runtime.CreateGameObject("Root");
    ParticleSystem& parent = root.AddComponent<ParticleSystem>();
    ParticleSystem& child = runtime.CreateGameObject("Child", &root.GetTransform()).AddComponent<ParticleSystem>();
    for (ParticleSystem* system : {&parent, &child})
    {
        system->GetSettings().loop = false;
        system->GetSettings().rateOverTime = 0.0f;
        system->GetSettings().startLifetime = 0.5f;
        system->GetSettings().duration = 0.5f;
    }
    // A range of two constants draws a count between them on the cycle.
    parent.GetSettings().bursts = {{0.0f, 6.0f, 4.0f}};
    // Empties the parent before its life is checked, so the next particle belongs to the child
    // alone.
    parent.Stop(true);
    EXPECT_FALSE(parent.IsAlive());
    child.Emit(1);
    // By default a system counts as alive while a child has particles. Passing false asks about
    // the system itself.
    EXPECT_TRUE(parent.IsAlive());
    EXPECT_FALSE(parent.IsAlive(false));
    // Play also starts the child, and the burst at time 0 fires during the call, so the count can
    // be checked without a step.
    parent.Play();
    EXPECT_GE(parent.GetParticleCount(), 4);
    EXPECT_LE(parent.GetParticleCount(), 6);
    EXPECT_TRUE(child.IsPlaying());
    // Stop without an argument ends emission for parent and child but leaves the particles already
    // flying.
    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_TRUE(parent.IsAlive()); // stopped, its particles still fly
    // 0.6 s exceeds the 0.5 s lifetime of the particles in both systems.
    runtime.RunFrames(6, 0.1f);
    EXPECT_FALSE(parent.IsAlive());
}

} // namespace
} // namespace engine::test
