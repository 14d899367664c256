/*
 * Recolours balls in two stages, so that throws made close together do not pick the same ball. A
 * throw waits in the queue until a later frame, then picks its balls and marks them as selected,
 * which hides them from the picks that follow. A marked ball is repainted and unmarked when its
 * flyer arrives, or at the end of the same update when there is no flyer to send. The throw's
 * callback comes once its balls are picked, without waiting for the flights.
 */
#include "board/objects/PaintSystem.h"

#include "board/ILevelRoot.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/services/BoardAudio.h"
#include "board/services/InGameFlyerManager.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/AnimationCurve.h"
#include "framework/utilities/ListExt.h"

namespace VurOzaCore
{

PaintSystem& PaintSystem::Of(engine::Runtime& runtime)
{
    return runtime.GetServer<PaintSystem>();
}

void PaintSystem::Splatter(Throw paint)
{
    // The frame stamp holds the throw back: one queued in frame 10 fails the test in OnUpdate
    // until frame 11.
    m_queue.push_back({std::move(paint), m_runtime.GetTime().FrameCount()});
}

void PaintSystem::OnUpdate()
{
    const int frame = m_runtime.GetTime().FrameCount();
    while (!m_queue.empty() && m_queue.front().frame < frame)
    {
        // Taken off the queue before it runs, because its callback may queue another throw. That
        // one carries the current frame number, so the loop leaves it for a later update and still
        // ends.
        Throw paint = std::move(m_queue.front().paint);
        m_queue.pop_front();
        if (paint.level.Get() != nullptr)
        {
            Run(paint);
        }
    }
    // Paint without a flight lands after every throw of the frame has chosen, as flights do.
    std::vector<std::pair<engine::Ref<Matchable>, int>> landings;
    landings.swap(m_landings);
    for (const auto& [ball, colour] : landings)
    {
        Land(ball, colour);
    }
}

void PaintSystem::Run(Throw& paint)
{
    ILevelRoot& level = *paint.level.Get();
    auto* root = dynamic_cast<engine::Component*>(&level);
    const engine::Ref<InGameFlyerManager> flyerManager(root ? root->GetComponentInChildren<InGameFlyerManager>()
                                                            : nullptr);
    for (Matchable* ball : GetAffectedMatchables(paint.matchIndex, paint.amount, level))
    {
        ball->SetSelected(true);
        engine::Ref<Matchable> target(ball);
        InGameFlyerManager* flyers = flyerManager.Get();
        if (flyers == nullptr || paint.flyerPrefab == nullptr)
        {
            // Landing here would clear the mark at once, and the next throw in the queue could
            // choose this ball again.
            m_landings.emplace_back(target, paint.matchIndex);
            continue;
        }
        const int colour = paint.matchIndex;
        flyers->SpawnFlyer(
            *paint.flyerPrefab, ball->GetTransform(), paint.start,
            engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), nullptr, paint.duration, 1.0f, true, true,
            [sprite = paint.flySprite, trailColor = paint.flyColor](engine::GameObject* flyer, engine::GameObject*) {
                if (flyer != nullptr)
                {
                    Dress(*flyer, sprite, trailColor);
                }
            },
            [target, colour, flyerManager](engine::GameObject* flyer, engine::GameObject*) {
                Land(target, colour);
                if (flyer != nullptr && flyerManager.Get() != nullptr)
                {
                    // The splash shows a moment before the flyer goes back to its pool.
                    if (auto* sprite = flyer->GetComponentInChildren<engine::SpriteRenderer>())
                    {
                        sprite->SetEnabled(false);
                    }
                    flyerManager->DisposeAfterDelay(flyer, FLYER_DISPOSE_DELAY);
                }
            });
    }
    // Also reached when no ball was chosen, so the asker is not left waiting.
    if (paint.onDone)
    {
        paint.onDone();
    }
}

void PaintSystem::Dress(engine::GameObject& flyer, const std::shared_ptr<engine::Sprite>& sprite,
                        std::optional<engine::Color> trailColor)
{
    if (auto* trail = flyer.GetComponentInChildren<engine::TrailRenderer>(); trail != nullptr && trailColor)
    {
        trail->SetColorGradient(
            engine::Gradient::Between(trailColor->WithAlpha(1.0f), engine::Color::Black().WithAlpha(0.0f)));
        // Clears points already laid down, which a reused flyer could otherwise drag along from
        // its last flight.
        trail->Clear();
    }
    if (auto* renderer = flyer.GetComponentInChildren<engine::SpriteRenderer>(); renderer != nullptr && sprite)
    {
        // Landing switches this renderer off, so a pooled flyer has to be made visible again.
        renderer->SetEnabled(true);
        renderer->SetSprite(sprite);
    }
}

void PaintSystem::Land(engine::Ref<Matchable> ball, int matchIndex)
{
    Matchable* target = ball.Get();
    // The ball can be destroyed while its paint is in flight; then there is nothing to paint and
    // no splash.
    if (target == nullptr)
    {
        return;
    }
    target->SetSelected(false);
    target->SetIndexAndColor(matchIndex);
    target->UpdateVisuals();
    BoardAudio::Post("gameplay/paint_splash");
}

std::vector<Matchable*> PaintSystem::GetAffectedMatchables(int paintIndex, int amount, ILevelRoot& level) const
{
    std::vector<Matchable*> chosen;
    SpawnableSpawner* spawner = level.GetSpawner();
    // The loop below tests the amount only after adding a ball, so an amount of 0 has to be turned
    // away here or it could yield one.
    if (spawner == nullptr || amount <= 0)
    {
        return chosen;
    }
    const engine::Camera* camera = engine::Camera::GetMain(m_runtime);
    if (camera == nullptr)
    {
        return chosen;
    }
    // What the level camera shows: its viewport's corners at the near plane, in the world.
    const engine::Vector3 low = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
    const engine::Vector3 high = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
    // Only the ball's position counts: one that straddles the edge with its centre outside is not
    // in view.
    auto inView = [&low, &high](const engine::Vector3& p) {
        return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
    };
    // A copy, so the shuffle leaves the spawner's own order alone. Taking the first matches from a
    // shuffled list is what makes the choice random.
    std::vector<engine::Ref<Spawnable>> live = spawner->Spawnables();
    ListExt::Shuffle(std::span<engine::Ref<Spawnable>>(live));
    for (const engine::Ref<Spawnable>& entry : live)
    {
        auto* ball = dynamic_cast<Matchable*>(entry.Get());
        if (ball != nullptr && ball->Index() != paintIndex && !ball->Chained() && !ball->Selected() &&
            inView(ball->GetTransform().GetPosition()))
        {
            chosen.push_back(ball);
        }
        if (static_cast<int>(chosen.size()) >= amount)
        {
            break;
        }
    }
    return chosen;
}

int PaintSystem::RandomLevelColour(engine::Runtime& runtime, ILevelRoot& level)
{
    SpawnDefinitions* rules = level.GetSpawnDefinitions();
    if (rules == nullptr || !rules->HasData() || rules->Data().matchables.empty())
    {
        return 0;
    }
    // The draw is over entries rather than distinct colours, so a colour listed twice has two
    // chances.
    const auto& balls = rules->Data().matchables;
    return balls[static_cast<std::size_t>(runtime.GetRandom().Range(0, static_cast<int>(balls.size())))].MatchIndex();
}

} // namespace VurOzaCore
