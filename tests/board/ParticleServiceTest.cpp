/*
 * Checks the services behind the level's effects: burst requests, loose particle instances, mud
 * drips, the wall's shine and particle flyers. A burst request is queued and carried out at the
 * end of the frame by one pooled instance for each template, while unpooled instances are removed
 * by a periodic sweep once they have died out. The tests register small templates whose burst
 * sizes they choose, so exact particle counts can be compared. Most of the behaviour depends on
 * time, so the order of requests, steps and checks matters throughout.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/objects/BirdProof.h"
#include "board/objects/Jelly.h"
#include "board/services/InGameFlyerManager.h"
#include "board/services/MaterialAnimator.h"
#include "board/services/MudParticleEmitter.h"
#include "board/services/ParticleManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "support/GameLogCapture.h"

namespace VurOzaCore::test
{
namespace
{

class ParticleServiceTest : public LevelObjectFixture
{
protected:
    ParticleManager& Particles() { return *Level()->GetGameObject().GetComponent<ParticleManager>(); }

    /// A template named name: a root system whose burst counts rootCount, with a child system of
    /// childCount for each entry of children (the last one disabled when disableLast).
    const engine::Template& Spark(const std::string& key, float rootCount, std::vector<float> children,
                                  bool disableLast = false, float lifetime = 0.5f)
    {
        // The builder copies its arguments, because it is kept with the template and runs again
        // for later instances, after this call has returned.
        return Runtime().GetTemplates().Register(
            {key, [=](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
                 auto addSystem = [&rt, lifetime](const std::string& name, engine::Transform* under,
                                                  float count) -> engine::ParticleSystem& {
                     auto& system = rt.CreateGameObject(name, under).AddComponent<engine::ParticleSystem>();
                     engine::ParticleSettings& settings = system.GetSettings();
                     // With play on awake, looping and the steady rate all off, the burst at time
                     // 0 is the only source of particles. A count then shows exactly how many
                     // bursts were emitted.
                     settings.playOnAwake = false;
                     settings.loop = false;
                     settings.rateOverTime = 0.0f;
                     settings.startLifetime = lifetime;
                     // The system runs no longer than its particles live, so an instance dies out
                     // one lifetime after its burst.
                     settings.duration = lifetime;
                     settings.bursts = {{0.0f, count}};
                     return system;
                 };
                 engine::ParticleSystem& root = addSystem("Spark", parent, rootCount);
                 for (std::size_t i = 0; i < children.size(); ++i)
                 {
                     engine::ParticleSystem& child = addSystem("Child", &root.GetTransform(), children[i]);
                     // Only the last child can be disabled: with two children, i = 0 stays on and
                     // i = 1 is turned off.
                     child.SetEnabled(!(disableLast && i + 1 == children.size()));
                 }
                 return root.GetGameObject();
             }});
    }

    // Lists the root's count first and then the children's. A disabled system is listed too, with
    // a count of 0.
    static std::vector<int> Counts(const engine::GameObject& instance)
    {
        std::vector<int> counts;
        for (engine::ParticleSystem* system : instance.GetComponentsInChildren<engine::ParticleSystem>())
        {
            counts.push_back(system->GetParticleCount());
        }
        return counts;
    }
};

TEST_F(ParticleServiceTest, ARequestEmitsEachSystemsBurstsOnceAtTheEndOfTheFrame)
{
    struct Case
    {
        const char* key;
        float root;
        std::vector<float> children;
        bool disableLast;
        // The expected counts after one frame, in the order Counts gives them.
        std::vector<int> expected;
    };
    // The cases cover a plain root with children, a burst of 2.6 that rounds to 3, and a disabled
    // last child that emits nothing.
    for (const Case& c :
         {Case{"Test/Three", 3.0f, {2.0f, 2.0f}, false, {3, 2, 2}}, Case{"Test/Rounded", 2.6f, {}, false, {3}},
          Case{"Test/Disabled", 1.0f, {2.0f, 2.0f}, true, {1, 2, 0}}})
    {
        SCOPED_TRACE(c.key);
        const engine::Template& spark = Spark(c.key, c.root, c.children, c.disableLast);
        Particles().EmitParticles(&spark, {1.0f, 2.0f, 0.0f});
        engine::GameObject* instance = Particles().GetPooledParticleSystem(&spark);
        ASSERT_NE(instance, nullptr);
        // Made one unit in front of the place, with nothing emitted before the frame's end.
        EXPECT_EQ(instance->GetTransform().GetPosition(), (engine::Vector3{1.0f, 2.0f, -1.0f}));
        // The request has made the instance, but its bursts wait for the end of the frame, so each
        // system still counts 0.
        EXPECT_EQ(Counts(*instance), std::vector<int>(c.expected.size(), 0));
        Step();
        // Carrying out the request moves the instance from z = -1 to the requested z = 0.
        EXPECT_EQ(instance->GetTransform().GetPosition(), (engine::Vector3{1.0f, 2.0f, 0.0f}));
        EXPECT_EQ(Counts(*instance), c.expected);
    }
}

TEST_F(ParticleServiceTest, TwoRequestsInAFrameShareTheOneInstanceAndTemplatesOfOneNameDoNot)
{
    const engine::Template& spark = Spark("Test/Spark", 3.0f, {2.0f});
    // A second template of the same name and build.
    const engine::Template twin = spark;
    // Two requests for the same template are added up in one instance: 3 + 3 in the root and 2 + 2
    // in the child. The copied template has another address and gets an instance of its own.
    Particles().EmitParticles(&spark, {1.0f, 0.0f, 0.0f});
    Particles().EmitParticles(&spark, {-2.0f, 3.0f, 0.0f});
    Particles().EmitParticles(&twin, {0.0f, 0.0f, 0.0f});
    Step();
    engine::GameObject* instance = Particles().GetPooledParticleSystem(&spark);
    engine::GameObject* other = Particles().GetPooledParticleSystem(&twin);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(instance, other);
    EXPECT_EQ(Counts(*instance), (std::vector<int>{6, 4}));
    EXPECT_EQ(Counts(*other), (std::vector<int>{3, 2}));
    // The shared instance ends up at the place of the later request.
    EXPECT_EQ(instance->GetTransform().GetPosition(), (engine::Vector3{-2.0f, 3.0f, 0.0f}));
    EXPECT_EQ(Particles().EmittedBursts().at(spark.name), 3); // counted by name

    // A pooled instance destroyed by someone else is made again by the next request.
    Runtime().Destroy(instance);
    Step();
    // After its instance has been destroyed, the lookup gives null and not a pointer to the old
    // object.
    EXPECT_EQ(Particles().GetPooledParticleSystem(&spark), nullptr);
    Particles().EmitParticles(&spark, {0.0f, 0.0f, 0.0f});
    EXPECT_NE(Particles().GetPooledParticleSystem(&spark), nullptr);
}

TEST_F(ParticleServiceTest, UnpooledInstancesGoWithinASecondOfDyingOutAndPooledOnesStay)
{
    // A lifetime of 0.2 seconds lets the instance die out well before the next sweep.
    const engine::Template& spark = Spark("Test/Short", 2.0f, {1.0f}, false, 0.2f);
    Particles().EmitParticles(&spark, {0.0f, 0.0f, 0.0f});
    // The last argument asks for an instance outside the pool, which belongs to the sweep and is
    // counted as live. The pooled one from the line above is not counted.
    engine::GameObject* live = Particles().InstantiateParticles(&spark, {0.0f, 0.0f, 0.0f}, false);
    ASSERT_NE(live, nullptr);
    const engine::Ref<engine::GameObject> liveRef(live);
    // The template does not play on awake, so the burst has to be emitted by hand.
    ParticleManager::EmitBursts(*live->GetComponent<engine::ParticleSystem>());
    EXPECT_EQ(Particles().LiveInstanceCount(), 1);
    // At 0.25 seconds the particles are gone but the object still stands. By 1.25 seconds a sweep
    // has come round and removed it.
    Runtime().RunFor(0.25f, FRAME);
    EXPECT_TRUE(liveRef) << "died out, swept only at the next sweep";
    Runtime().RunFor(1.0f, FRAME);
    EXPECT_FALSE(liveRef);
    EXPECT_EQ(Particles().LiveInstanceCount(), 0);
    Runtime().RunFor(2.0f, FRAME);
    // More than three seconds after its burst the pooled instance is still there, so the sweep
    // passes it over.
    EXPECT_NE(Particles().GetPooledParticleSystem(&spark), nullptr);
}

TEST_F(ParticleServiceTest, ANullTemplateIsWarnedAboutAndNothingIsQueued)
{
    support::GameLogCapture log;
    const int before = Particles().EmittedCount();
    Particles().EmitParticles(nullptr, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Particles().InstantiateParticles(nullptr, {0.0f, 0.0f, 0.0f}, false), nullptr);
    Step();
    EXPECT_EQ(Particles().EmittedCount(), before);
    int warnings = 0;
    for (const auto& line : log.Lines())
    {
        // The comparison adds 1 for a matching line and 0 otherwise. Each of the two calls with
        // null has to give one warning.
        warnings += line.message.find("Trying to instantiate null particles!") != std::string::npos;
    }
    EXPECT_EQ(warnings, 2);
}

TEST_F(ParticleServiceTest, MudDripsComeAtGapsWideningAsAreasAreDestroyed)
{
    struct Case
    {
        int destroyed;
        // The expected seconds between drip batches. With two of the four areas gone, half remain
        // and the gap doubles from 0.15 to 0.3.
        float gap;
    };
    for (const Case& c : {Case{0, 0.15f}, Case{2, 0.3f}})
    {
        SCOPED_TRACE(c.destroyed);
        // The handles turn null when their area is destroyed, which the clearing loop at the end
        // relies on.
        std::vector<engine::Ref<engine::GameObject>> areas;
        for (int i = 0; i < 4; ++i)
        {
            areas.emplace_back(&PlaceBare(TemplateGuids::MUD, static_cast<float>(i) - 1.5f, -3.0f));
        }
        auto* mud = Level()->GetGameObject().GetComponent<MudParticleEmitter>();
        ASSERT_NE(mud, nullptr);
        // Called while all four areas stand and before some are destroyed, so the losses are
        // measured against the full number.
        mud->OnLevelLoaded();
        for (int i = 0; i < c.destroyed; ++i)
        {
            Runtime().Destroy(areas[static_cast<std::size_t>(i)].Get());
        }
        // Filled past the low mark, the batches follow the schedule.
        Runtime().RunUntil([mud] { return mud->MudParticleSystem()->GetParticleCount() > 4; }, 2.0f, FRAME);
        std::vector<float> batches;
        // A batch is noticed by a change in the time planned for the next one. The differences
        // between those times are the gaps.
        float last = mud->NextParticleBatchTime();
        for (int frame = 0; frame < 60; ++frame)
        {
            Step();
            if (mud->NextParticleBatchTime() != last)
            {
                batches.push_back(mud->NextParticleBatchTime());
                last = mud->NextParticleBatchTime();
            }
        }
        // Two planned times are needed for one gap. Sixty frames leave room for that even at 0.3
        // seconds.
        ASSERT_GE(batches.size(), 2u);
        for (std::size_t i = 1; i < batches.size(); ++i)
        {
            // Batches can only fall on a frame, so a gap may be off by up to one frame.
            EXPECT_NEAR(batches[i] - batches[i - 1], c.gap, FRAME + 1e-3f);
        }
        // The first destroyed ones are gone already; only the standing areas are left to clear.
        for (const engine::Ref<engine::GameObject>& area : areas)
        {
            if (engine::GameObject* standing = area.Get())
            {
                Runtime().Destroy(standing);
            }
        }
        // Lets the removals finish, so the next case starts without mud left over from this one.
        Step();
    }
}

TEST_F(ParticleServiceTest, ABlastOnTheWallSweepsItsShineOnceAtTheSameSpeedWhateverTheMaterials)
{
    engine::GameObject& wall = PlaceBare(TemplateGuids::BLAST_WALL, 0.0f, -2.0f);
    Step();
    auto* shine = Level()->GetGameObject().GetComponent<MaterialAnimator>();
    ASSERT_NE(shine, nullptr);
    ASSERT_EQ(shine->m_birdProofWallSharedMaterials.size(), 1u);
    const std::shared_ptr<engine::Material> material = shine->m_birdProofWallSharedMaterials[0];
    // The wall draws with the very material the animator changes, so the values read from it below
    // are those shown on the wall.
    EXPECT_EQ(wall.GetComponent<engine::SpriteRenderer>()->GetMaterial(), material);
    EXPECT_FLOAT_EQ(material->GetFloat(engine::Material::SHINE_POSITION), MaterialAnimator::POSITION_REST);
    for (int materials : {1, 2})
    {
        SCOPED_TRACE(materials);
        // The second pass lists the same material twice. If the sweep advanced once for each
        // entry, it would run at double speed and miss the positions checked below.
        shine->m_birdProofWallSharedMaterials.resize(static_cast<std::size_t>(materials), material);
        // Posts pile up over both passes, so each pass compares with its own starting count.
        const int sounds = PostCount(BoardContent::BIRD_PROOF_WALL_HIT_SFX);
        wall.GetComponent<BirdProof>()->OnBlast();
        EXPECT_TRUE(shine->IsPlayingShine());
        Runtime().RunFor(1.0f, FRAME);
        // One second into the sweep, a further request must neither restart it nor post the sound
        // again.
        shine->PlayBirdProofWallShine(); // ignored while one runs
        EXPECT_EQ(PostCount(BoardContent::BIRD_PROOF_WALL_HIT_SFX), sounds + 1);
        EXPECT_FLOAT_EQ(material->GetFloat(engine::Material::SHINE_STRENGTH), 1.0f);
        // The sweep from 8 to -8 at one unit a second takes 16 s.
        Runtime().RunFor(14.5f, FRAME);
        // 1 + 14.5 = 15.5 seconds have passed, and 8 - 15.5 = -7.5.
        EXPECT_NEAR(material->GetFloat(engine::Material::SHINE_POSITION), -7.5f, 0.1f);
        Runtime().RunFor(1.0f, FRAME);
        // At 16.5 seconds the sweep has ended, and the position holds at its end value until the
        // shine is over.
        EXPECT_FLOAT_EQ(material->GetFloat(engine::Material::SHINE_POSITION), MaterialAnimator::POSITION_END);
        Runtime().RunFor(1.2f, FRAME);
        // By 17.7 seconds the strength is back at 0 and the position at rest, which also gives the
        // second pass the same start as the first.
        EXPECT_FALSE(shine->IsPlayingShine());
        EXPECT_FLOAT_EQ(material->GetFloat(engine::Material::SHINE_STRENGTH), 0.0f);
        EXPECT_FLOAT_EQ(material->GetFloat(engine::Material::SHINE_POSITION), MaterialAnimator::POSITION_REST);
    }
}

TEST_F(ParticleServiceTest, AParticleFlyerIsAnUnpooledInstanceGoneOnceItHasDiedOutAfterArriving)
{
    const engine::Template& trail = Spark("Test/Trail", 2.0f, {}, false, 0.3f);
    engine::GameObject& target = Runtime().CreateGameObject("Target");
    target.GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    engine::Ref<engine::GameObject> flyer;
    std::vector<std::string> log;
    Level()->ingameFlyerManager->SpawnParticleFlyer(
        trail, target.GetTransform(), engine::Vector3::Zero(), engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f),
        nullptr, 1.0f, 1.0f, false, false,
        [&flyer](engine::GameObject* made, engine::GameObject*) {
            flyer = made;
            // With looping on, the flyer cannot die out during its flight, so it stops playing
            // only because arrival stops it.
            made->GetComponent<engine::ParticleSystem>()->GetSettings().loop = true; // a trail plays until stopped
        },
        [&log](engine::GameObject*, engine::GameObject* reached) { log.push_back(reached ? "end" : "lost"); });
    Step();
    Step();
    ASSERT_TRUE(flyer);
    EXPECT_TRUE(flyer->GetComponent<engine::ParticleSystem>()->IsPlaying());
    // The flyer is counted among the unpooled instances, so the sweep is what removes it in the
    // end.
    EXPECT_EQ(Particles().LiveInstanceCount(), 1);
    Runtime().RunFor(1.1f, FRAME);
    EXPECT_EQ(log, std::vector<std::string>{"end"});
    // Arrival stops the emission but leaves the object at the target, so particles already in the
    // air can fade out.
    ASSERT_TRUE(flyer);
    EXPECT_NEAR(flyer->GetTransform().GetPosition().x, 4.0f, 0.05f);
    EXPECT_FALSE(flyer->GetComponent<engine::ParticleSystem>()->IsPlaying());
    // The particles need up to 0.3 seconds to fade and the sweep up to one more, so 1.5 seconds
    // cover both.
    Runtime().RunFor(1.5f, FRAME);
    EXPECT_FALSE(flyer);
}

} // namespace
} // namespace VurOzaCore::test
