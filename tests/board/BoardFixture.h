/*
 * Gives the board tests a real level that runs on a manual clock, so every frame passes because a
 * test asks for it. SetUp builds the runtime, registers content, loads the level and waits until
 * it runs; the accessors then look up its managers. Most tests call ClearBoard next and put down
 * their own balls with PlaceBall or PlaceRow, which need the level to be running.
 */
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioObject.h"
#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "content/board/BoardContent.h"
#include "content/level/LevelContent.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "framework/pools/GameObjectPool.h"
#include "level/runtime/LevelGoals.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore::test
{

inline constexpr float FRAME = 1.0f / 60.0f;

/// A built-in level (1 unless a subclass sets m_levelNumber first) running in the core scene (manual
/// clock, fixed seed), with an audio wrapper that records what is posted. ClearBoard stops spawning, pops every
/// spawnable and switches gravity off so balls stay where PlaceBall puts them.
class BoardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::RuntimeOptions options;
        options.dataPath = GLIMMER_DATA_DIR;
        options.persistentDataPath = ::testing::TempDir();
        options.seed = 11;
        m_runtime = std::make_unique<engine::Runtime>(options);
        // Recording starts before the level loads, so what is posted during the load is kept too.
        m_runtime->GetServer<engine::AudioMiddleware>().KeepRecord();
        RegisterLevelContent(*m_runtime);
        RegisterBoardContent(*m_runtime);
        AudioWrappers::CreateAudioObject(*m_runtime, {.music = false, .analytics = false});
        m_audio = &m_runtime->GetServer<engine::AudioMiddleware>();
        ASSERT_TRUE(LevelContent::LoadBuiltInLevel(*m_runtime, m_levelNumber));
        // Level() is null until the scene holds a level, hence the test before IsLevelRunning. If
        // 30 s of game time pass without a running level, the assertion fails and GoogleTest skips
        // the test body.
        ASSERT_TRUE(m_runtime->RunUntil([this] { return Level() && Level()->IsLevelRunning(); }, 30.0f, FRAME));
    }

    engine::Runtime& Runtime() { return *m_runtime; }
    // Searches the runtime on each call and may answer null. The accessors below dereference the
    // result, so they are for use after SetUp has succeeded.
    VurOzaCore::VurOzaLevel* Level() const { return m_runtime->FindObjectOfType<VurOzaCore::VurOzaLevel>(); }
    VurOzaCore::MatchManager& Matches() const { return *Level()->matchManager; }
    VurOzaCore::SpawnableSpawner& Spawner() const { return *Level()->Spawner(); }
    VurOzaCore::LevelGoals& Goals() const { return *Level()->GetLevelGoals(); }
    int MovesLeft() const { return Goals().Progress()->MovesLeft(); }
    int LiveCount() const { return static_cast<int>(Spawner().Spawnables().size()); }
    engine::AudioMiddleware& Audio() const { return *m_audio; }

    // Spawning is switched off and a running batch gets up to 5 s to end before the list is read,
    // because balls that spawn later would miss the clean-up.
    void ClearBoard()
    {
        Spawner().SetAutoSpawning(false);
        m_runtime->RunUntil([this] { return !Spawner().IsSpawning(); }, 5.0f, FRAME);
        // A copy, because destroying a spawnable may change the spawner's own list during the
        // loop. Each reference is tested before use, as its object may have gone by then.
        const std::vector<engine::Ref<VurOzaCore::Spawnable>> live = Spawner().Spawnables();
        for (const engine::Ref<VurOzaCore::Spawnable>& spawnable : live)
        {
            if (spawnable)
            {
                Spawner().DestroySpawnable(*spawnable);
            }
        }
        m_runtime->GetServer<engine::Physics2D>().SetGravity({0.0f, 0.0f});
        Step();
    }

    /// A ball of colour at (x, y) in the play area, at rest and on the live list.
    VurOzaCore::Matchable& PlaceBall(int colour, float x, float y, bool chained = false, bool magic = false)
    {
        const engine::Template* ball = m_runtime->GetTemplates().Find(BoardContent::BALL_TEMPLATE);
        engine::GameObject* object = Vantu::GameObjectPool::New(*ball);
        object->GetTransform().SetParent(Level()->PlayAreaRoot(), false);
        object->GetTransform().SetPosition({x, y, 0.0f});
        auto* matchable = object->GetComponent<VurOzaCore::Matchable>();
        matchable->Init(colour, engine::Color::White(), chained, magic, false);
        Spawner().AddLevelObjectSpawnable(*matchable);
        // Hands the new transform position to physics now, so queries find the ball there before
        // any frame has run.
        m_runtime->GetServer<engine::Physics2D>().SyncTransforms();
        return *matchable;
    }

    /// A row of touching balls (diameter apart) starting at x along y.
    std::vector<VurOzaCore::Matchable*> PlaceRow(const std::vector<int>& colours, float x, float y)
    {
        std::vector<VurOzaCore::Matchable*> row;
        for (std::size_t i = 0; i < colours.size(); ++i)
        {
            // Each centre lies one diameter after the last, so ball i sits at x + 2 * i *
            // BALL_RADIUS and neighbours just touch.
            row.push_back(&PlaceBall(colours[i], x + static_cast<float>(i) * 2.0f * BoardContent::BALL_RADIUS, y));
        }
        return row;
    }

    // Balls come from a pool, so a popped one is either a dead reference or an inactive object.
    // Take the reference before the pop.
    static bool Popped(const engine::Ref<VurOzaCore::Matchable>& ball)
    {
        return !ball || !ball->GetGameObject().ActiveInHierarchy();
    }

    void Step(float dt = FRAME) { m_runtime->Step(dt); }

    // SetUp reads this, so a subclass has to change it before it calls BoardFixture::SetUp.
    int m_levelNumber = 1;

private:
    std::unique_ptr<engine::Runtime> m_runtime;
    // Owned by the runtime and valid only as long as m_runtime lives.
    engine::AudioMiddleware* m_audio = nullptr;
};

} // namespace VurOzaCore::test
