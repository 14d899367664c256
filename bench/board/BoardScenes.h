#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Runtime.h"

namespace engine
{
class Rigidbody2D;
} // namespace engine

namespace VurOzaCore
{
class Matchable;
class VurOzaLevel;
} // namespace VurOzaCore

namespace Vantu
{
class ContentBuildCache;
} // namespace Vantu

namespace glimmer::bench
{

/// One physics step a frame, so both sides do the same physics work.
inline constexpr float FRAME = 0.02f;

/// A headless runtime with the level and board content registered; with a cache, what the
/// registration builds the same for every runtime comes from it, as in the game's level lists.
std::unique_ptr<engine::Runtime> MakeRuntime(std::uint64_t seed,
                                             std::shared_ptr<Vantu::ContentBuildCache> cache = nullptr);

/// The number of built-in levels.
/// How many of the balls' bodies are awake.
int AwakeBalls(const std::vector<VurOzaCore::Matchable*>& balls);

int BuiltInLevelCount();
/// The built-in level with the highest spawn limit (the first of equals).
int LevelWithLargestSpawnLimit();

/// The game with a built-in level running in the core scene.
struct GameBoard
{
    GameBoard(int level, std::uint64_t seed);
    /// The same with a level file's text instead of a built-in level.
    GameBoard(const std::string& levelJson, std::uint64_t seed);
    VurOzaCore::VurOzaLevel& Level() const;
    /// Swaps the level's geometry for a flat floor between two walls wallGap apart and drops balls
    /// of colours colours on cells of a grid above the floor, picked at random. The spawner then has
    /// nothing to add.
    void DropIntoFlatBox(int balls, int colours, float wallGap);
    /// Runs until the spawner holds the level's spawn limit of balls and has stopped spawning.
    void FillToSpawnLimit();
    /// A ball of the board picked at random; null on an empty board.
    VurOzaCore::Matchable* RandomBall();

    std::unique_ptr<engine::Runtime> runtime;
    VurOzaCore::VurOzaLevel* level = nullptr;

private:
    void WaitUntilRunning();
};

/// What a raw board copies besides the static shapes.
enum class RawBodies
{
    /// Every body with a circle, as a dynamic body.
    BallsOnly,
    /// Every body with a circle or a box, of its own body type, and the hinges between them.
    Everything,
};

/// The game's bodies and static shapes copied into a Box2D world of their own, with the same
/// masses, damping, friction, triggers and time-of-impact setting.
struct RawBoard
{
    explicit RawBoard(engine::Runtime& runtime, RawBodies bodies = RawBodies::BallsOnly);
    void Step();
    void WakeAll();
    int BodyCount() const { return world.GetBodyCount() - 1; }
    int AwakeCount() const;

    b2World world;

private:
    b2Body* CopyBody(const engine::Rigidbody2D& body, RawBodies bodies);
    static void MatchMass(b2Body& raw, const engine::Rigidbody2D& body);
    void CopyHinges(engine::Runtime& runtime, b2Body& ground);

    std::map<const engine::Rigidbody2D*, b2Body*> m_bodies;
};

} // namespace glimmer::bench
