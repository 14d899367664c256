/*
 * Places win-streak boosters one at a time from a coroutine. After a start delay, each round
 * collects the visible balls, picks random ones until a neighbour's side offers an empty point,
 * and asks the booster manager for a booster there. Points travel back through the output vectors,
 * and the bool result tells whether there is at least one. The search borrows the runtime's shared
 * random generator and puts its state back afterwards.
 */
#include "board/boosters/PreLevelBoosters.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "board/ILevelRoot.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/boosters/BoosterManager.h"
#include "board/services/ParticleManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "framework/kernel/Debug.h"

using VurOzaCore::Booster;
using VurOzaCore::Matchable;

void PreLevelBoosters::CreateBoosters(bool transitionsSkipped)
{
    // The streak is read before the delay, so a later change does not alter how many boosters are
    // tried. Without a source the count is 0 and the coroutine places nothing.
    const VurOzaCore::IPreLevelBoosterSource* source = m_winStreakEventManager.Get();
    StartCoroutine(SpawnBoosters(transitionsSkipped, source ? source->GetStreak() : 0));
}

engine::Routine PreLevelBoosters::SpawnBoosters(bool transitionsSkipped, int count)
{
    co_await engine::WaitForSeconds{transitionsSkipped ? m_delayAfterSkipTransition : m_delayAfterNormalTransition};
    for (int i = 0; i < count; ++i)
    {
        std::vector<engine::Vector3> points;
        // A fresh search each round works with the balls' positions at that moment, since they may
        // have moved during the wait. One failed search ends the sequence, and the remaining
        // boosters are dropped.
        if (!FindSpawnPositions(1, points))
        {
            co_return;
        }
        // Fetched again because the coroutine has been suspended since the streak was read. A
        // missing source or an index without a definition falls back to a default-constructed
        // definition.
        const VurOzaCore::IPreLevelBoosterSource* source = m_winStreakEventManager.Get();
        const VurOzaCore::PreLevelBoosterDefinition definition =
            (source ? source->GetDefinitionForIndex(i) : std::nullopt)
                .value_or(VurOzaCore::PreLevelBoosterDefinition{});
        VurOzaCore::BoosterManager* manager = m_boosterManager.Get();
        if (engine::GameObject* booster =
                manager ? manager->CreateBooster(definition.Type, definition.MatchCount, points[0], true) : nullptr)
        {
            if (m_streakParticles)
            {
                engine::GameObject& sparkle =
                    GetRuntime().Instantiate(*m_streakParticles, nullptr, points[0], engine::Quaternion::Identity());
                // The sparkle becomes a child of the booster, so it follows when the booster
                // moves.
                sparkle.GetTransform().SetParent(&booster->GetTransform(), true);
            }
            TweenBooster(*booster);
        }
        co_await engine::WaitForSeconds{m_delayBetweenBoosters};
    }
}

void PreLevelBoosters::TweenBooster(engine::GameObject& object)
{
    if (Booster* booster = object.GetComponent<Booster>())
    {
        booster->TweenScaleFrom(0.1f, m_tweenDuration);
    }
}

bool PreLevelBoosters::FindSpawnPositions(int spawns, std::vector<engine::Vector3>& points)
{
    const VurOzaCore::ILevelRoot* level = m_level.Get();
    VurOzaCore::SpawnableSpawner* spawner = level ? level->GetSpawner() : nullptr;
    const engine::Camera* camera = engine::Camera::GetMain(GetRuntime());
    std::vector<Matchable*> candidates;
    if (spawner && camera)
    {
        const std::vector<engine::Ref<VurOzaCore::Spawnable>> live = spawner->Spawnables();
        for (const engine::Ref<VurOzaCore::Spawnable>& spawnable : live)
        {
            Matchable* ball = spawnable ? spawnable->GetComponent<Matchable>() : nullptr;
            // Every ball template carries a level-object component; the ones the level file placed
            // are told apart by their mark until they come into view.
            if (!ball || ball->IsPrePlaced())
            {
                continue;
            }
            const engine::Vector3 viewport = camera->WorldToViewportPoint(ball->GetTransform().GetPosition());
            // Viewport coordinates run from 0 to 1 across the screen, so this keeps balls in the
            // inner 80 percent of both axes. A ball at x = 0.05 is skipped although it is visible.
            if (viewport.x < 0.1f || viewport.x > 0.9f || viewport.y < 0.1f || viewport.y > 0.9f)
            {
                engine::Log::Info(fmt::format("[PreLevelBoosters] Removed booster due to viewport: ({:.2f}, {:.2f}, "
                                              "{:.2f}), instance: {}",
                                              viewport.x, viewport.y, viewport.z, ball->GetInstanceID()));
                continue;
            }
            candidates.push_back(ball);
        }
    }
    // A missing level, spawner or camera also ends up here, because the candidate list then stays
    // empty.
    if (candidates.empty())
    {
        Vantu::Debug::LogError(fmt::format("[PreLevelBoosters] Could not find matchables in level {}", currentLevel));
        return false;
    }
    return FindMatchableTargets(spawns, std::move(candidates), points);
}

bool PreLevelBoosters::FindMatchableTargets(int count, std::vector<Matchable*> candidates,
                                            std::vector<engine::Vector3>& points)
{
    engine::Random& random = GetRuntime().GetRandom();
    // The generator is held by reference and shared with the rest of the runtime. Saving a copy
    // and restoring it after the search keeps the reseeding from changing later draws elsewhere.
    const engine::Random saved = random;
    // The time of day seeds the search, read from the runtime's clock so a seed replays it.
    const auto millis = static_cast<long long>(GetRuntime().GetTime().RealtimeSinceStartupAsDouble() * 1000.0);
    // Tenths of the current second plus the second within the minute: at 83456 ms this is 4 + 23 =
    // 27. The seed therefore lies between 0 and 68.
    random.InitState(static_cast<std::uint64_t>((millis % 1000) / 100 + (millis / 1000) % 60));
    std::vector<std::pair<Matchable*, engine::Vector3>> targets;
    int totalAttempts = 0;
    for (int target = 0; target < count && !candidates.empty(); ++target)
    {
        // Two chosen points must lie at least four radii apart, measured by the first remaining
        // candidate: a radius of 0.5 asks for 2.0.
        const float spacing = 4.0f * candidates.front()->Radius();
        for (int attempt = 1; attempt <= MAX_ATTEMPTS && !candidates.empty(); ++attempt)
        {
            ++totalAttempts;
            const int pick = random.Range(0, static_cast<int>(candidates.size()));
            Matchable* ball = candidates[static_cast<std::size_t>(pick)];
            // Removed before it is tested, so no ball is tried twice, not even for a later target.
            // The list can therefore run out before MAX_ATTEMPTS is reached.
            candidates.erase(candidates.begin() + pick);
            engine::Vector3 point;
            if (!FindEmptyPointNear(*ball, point))
            {
                continue;
            }
            // With no target chosen yet the test holds for an empty list, so the first free point
            // is accepted at once.
            const bool apart = std::all_of(targets.begin(), targets.end(), [&point, spacing](const auto& other) {
                return (other.second - point).Magnitude() >= spacing;
            });
            if (apart)
            {
                targets.emplace_back(ball, point);
                points.push_back(point);
                Vantu::Debug::Log(fmt::format("[PreLevelBoosters] Found target with {} attempts", attempt));
                break;
            }
        }
    }
    Vantu::Debug::Log(fmt::format("[PreLevelBoosters] Found {} targets with {} attempts", count, totalAttempts));
    // Has to run before either outcome is returned, or the search's seed would stay in the shared
    // generator.
    random = saved;
    if (static_cast<int>(targets.size()) < count)
    {
        Vantu::Debug::LogError(fmt::format(
            "[PreLevelBoosters] Could not find required number of booster spawn points in level {}", currentLevel));
    }
    // A shortfall is only logged; one point is enough for success, so a caller asking for several
    // must check the size of points.
    return !targets.empty();
}

bool PreLevelBoosters::FindEmptyPointNear(Matchable& middle, engine::Vector3& point)
{
    engine::Physics2D& physics = GetRuntime().GetServer<engine::Physics2D>();
    const float radius = middle.Radius();
    const engine::Vector2 centre = middle.WorldPosition2D();
    std::vector<engine::Ref<engine::Collider2D>> hits(OVERLAP_BUFFER);
    // The extra 0.1 reaches neighbours that touch the ball or nearly do. The buffer is sized
    // beforehand because the query fills existing entries, and only the first count of them are
    // valid.
    const int count = physics.OverlapCircleNonAlloc(centre, radius + 0.1f, hits);
    for (int i = 0; i < count; ++i)
    {
        engine::Collider2D* hit = hits[static_cast<std::size_t>(i)].Get();
        Matchable* neighbour = hit ? hit->GetComponentInParent<Matchable>() : nullptr;
        if (!neighbour || neighbour == &middle)
        {
            continue;
        }
        const engine::Vector2 d = neighbour->WorldPosition2D() - centre;
        // A vector at right angles to d: (-d.y / d.x, 1) has a zero dot product with it. The
        // special case avoids dividing by zero when the neighbour is straight above or below.
        engine::Vector2 side = d.x != 0.0f ? engine::Vector2{-d.y / d.x, 1.0f} : engine::Vector2{1.0f, 0.0f};
        side = side / side.Magnitude();
        // Goes one radius towards the neighbour, then 0.577 (about 1/√3) radius sideways, the
        // middle of the gap between three equal touching balls. With radius 1 and d = (2, 0) the
        // offset is (1, 0.577), about 1.155 from both centres and so outside both balls.
        const engine::Vector2 candidate = centre + d / d.Magnitude() * radius + side * (0.577f * radius);
        std::vector<engine::Ref<engine::Collider2D>> there(OVERLAP_BUFFER);
        const int inside = physics.OverlapPointNonAlloc(candidate, there);
        // Triggers do not block a spot, but a solid collider of any kind does, including walls
        // that were skipped as neighbours above.
        const bool free = std::none_of(there.begin(), there.begin() + inside,
                                       [](const engine::Ref<engine::Collider2D>& c) { return c && !c->IsTrigger(); });
        if (free)
        {
            point = {candidate.x, candidate.y, 0.0f};
            return true;
        }
    }
    engine::Log::Info(
        fmt::format("[PreLevelBoosters] Could not find empty point near ({:.2f}, {:.2f})", centre.x, centre.y));
    point = {};
    return false;
}
