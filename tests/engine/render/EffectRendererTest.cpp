/*
 * Advances a runtime by hand in 0.1 s frames and compares the particles or trail points left with
 * the number that rates, lifetimes and elapsed time predict.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine::test
{
namespace
{

TEST(ParticleSystem, BurstsRateAndLifetime)
{
    Runtime runtime;
    GameObject& object = runtime.CreateGameObject("Particles");
    ParticleSystem& particles = object.AddComponent<ParticleSystem>();
    ParticleSettings& settings = particles.GetSettings();
    settings.loop = false;
    settings.duration = 1.0f;
    settings.startLifetime = 0.5f;
    settings.rateOverTime = 10.0f;
    settings.bursts = {{0.0f, 5}, {0.5f, 3}};
    // The settings were changed after the component was added, so the system is stopped and played
    // again to begin a cycle with them.
    particles.Stop(true);
    particles.Play();
    EXPECT_EQ(particles.GetParticleCount(), 5); // the burst at 0 fires on Play
    runtime.RunFrames(5, 0.1f);                 // 0.5 s: 5 from the rate, the second burst; the first burst died
    EXPECT_EQ(particles.GetParticleCount(), 8);
    runtime.RunFrames(5, 0.1f);
    EXPECT_FALSE(particles.IsPlaying());
    // Another 0.6 s outlasts the 0.5 s lifetime of the last particles emitted.
    runtime.RunFrames(6, 0.1f);
    EXPECT_FALSE(particles.IsAlive());

    settings.maxParticles = 4;
    particles.Emit(10);
    EXPECT_EQ(particles.GetParticleCount(), 4);
    particles.Clear();
    EXPECT_EQ(particles.GetParticleCount(), 0);
}

TEST(TrailRenderer, PointsAgeOut)
{
    Runtime runtime;
    GameObject& object = runtime.CreateGameObject("Trail");
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();
    trail.SetTime(0.3f);
    for (int i = 0; i < 5; ++i)
    {
        object.GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        runtime.Step(0.1f);
    }
    // The first of the five positions is at least 0.4 s old by now, past the 0.3 s limit.
    EXPECT_EQ(trail.GetPositionCount(), 4);
    // Without this the trail could go on laying points while the old ones expire.
    trail.SetEmitting(false);
    runtime.RunFrames(5, 0.1f);
    EXPECT_EQ(trail.GetPositionCount(), 0);
}

} // namespace
} // namespace engine::test
