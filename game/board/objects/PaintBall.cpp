/*
 * Tints a paint ball by its colour and turns its destruction into a paint throw. DestroySelf marks
 * the throw as pending and hands it to PaintSystem; the ball itself breaks later, when onDone
 * calls the base version. Until then m_throwPending blocks a second throw.
 */
#include "board/objects/PaintBall.h"

#include "board/ILevelRoot.h"
#include "board/objects/PaintSystem.h"
#include "board/services/BoardAudio.h"
#include "engine/core/Runtime.h"

namespace VurOzaCore
{

void PaintBall::OnMatchInNeighbor(int /*matchIndex*/)
{
    if (DestroyedByMatch())
    {
        DestroySelf();
    }
}

void PaintBall::UpdateVisuals()
{
    engine::SpriteRenderer* sprite = m_renderer.Get();
    if (sprite == nullptr)
    {
        return;
    }
    const int colour = MatchIndex();
    sprite->SetColor(colour >= 0 && !colorTints.empty()
                         ? colorTints[static_cast<std::size_t>(colour) % colorTints.size()]
                         : plainTint);
}

void PaintBall::DestroySelf()
{
    ILevelRoot* level = Level();
    if (m_throwPending || IsDestroyed() || level == nullptr)
    {
        if (level == nullptr)
        {
            // Without a level there is nothing to paint, so the ball breaks at once.
            Destroyable::DestroySelf();
        }
        return;
    }
    m_throwPending = true;
    BoardAudio::PostOn("material/paintball_destroyed", GetGameObject());
    PaintSystem::Throw paint;
    paint.level = level;
    paint.flyerPrefab = m_flyerPrefab;
    // A ball with a negative index throws a random colour of the level.
    paint.matchIndex = MatchIndex() >= 0 ? MatchIndex() : PaintSystem::RandomLevelColour(GetRuntime(), *level);
    paint.start = GetTransform().GetPosition();
    paint.amount = m_amount;
    paint.duration = m_paintFlightDuration;
    engine::Ref<PaintBall> self(this);
    paint.onDone = [self]() {
        if (PaintBall* jar = self.Get(); jar != nullptr && jar->m_throwPending)
        {
            // The base version is named on purpose: the override would see the pending throw and
            // return, leaving the ball in place.
            jar->Destroyable::DestroySelf();
        }
    };
    PaintSystem::Of(GetRuntime()).Splatter(std::move(paint));
}

} // namespace VurOzaCore
