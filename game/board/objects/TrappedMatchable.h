#pragma once

#include "board/balls/Spawnable.h"
#include "board/objects/Destroyable.h"

namespace VurOzaCore
{

/// A ball held in a trap: any neighbouring match (with the record's flag) breaks the trap, which
/// leaves a free ball of its colour where it was; a trap without colour frees nothing.
class TrappedMatchable : public Destroyable
{
public:
    // Wired by content.
    engine::Ref<engine::SpriteRenderer> m_matchableRenderer;
    engine::Ref<Spawnable> m_spawnableComponent;

    /// Breaks on a match of any colour when the record allows matches.
    void OnMatchInNeighbor(int matchIndex) override;
    /// Joins the spawner's live list under its level object's template guid, then shows its ball.
    void LevelDataLoaded(ILevelRoot& level) override;
    /// Frees a ball of its colour, then breaks.
    void DestroySelf() override;

protected:
    void UpdateVisuals() override;
};

} // namespace VurOzaCore
