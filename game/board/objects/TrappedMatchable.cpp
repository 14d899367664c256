/*
 * Holds a ball's colour inside a breakable trap and turns it into a free ball when the trap goes.
 * Loading enters the trap's spawnable in the spawner's list and shows the colour; a neighbouring
 * match, if the record allows it, leads to DestroySelf, which places the new ball before the base
 * class destroys the trap. MatchIndex() drives both the look and the release, and a negative value
 * means there is no ball to show or free.
 */
#include "board/objects/TrappedMatchable.h"

#include "board/ILevelRoot.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/services/LevelObject.h"

namespace VurOzaCore
{

void TrappedMatchable::OnMatchInNeighbor(int /*matchIndex*/)
{
    if (DestroyedByMatch())
    {
        DestroySelf();
    }
}

void TrappedMatchable::LevelDataLoaded(ILevelRoot& level)
{
    Destroyable::LevelDataLoaded(level);
    auto* levelObject = GetComponent<LevelObject>();
    Spawnable* spawnable = m_spawnableComponent.Get();
    // Both components are needed, but the guid below is set even when the level has no spawner.
    if (levelObject != nullptr && spawnable != nullptr)
    {
        if (SpawnableSpawner* spawner = level.GetSpawner())
        {
            spawner->AddLevelObjectSpawnable(*spawnable);
        }
        // The trap's own level-object guid, so guid-based caps, goals and targets see it.
        spawnable->SetPrefabGuid(levelObject->Data().PrefabGuid());
    }
    UpdateVisuals();
}

void TrappedMatchable::UpdateVisuals()
{
    engine::SpriteRenderer* renderer = m_matchableRenderer.Get();
    if (renderer == nullptr)
    {
        return;
    }
    const int colour = MatchIndex();
    if (colour < 0)
    {
        renderer->SetEnabled(false);
        return;
    }
    // The ball's look comes from the colour table, which holds without a level.
    const auto& infos = SpawnableSpawner::MatchableInfos;
    // The index wraps round the table, so with 6 entries colour 7 would take entry 1. The table
    // must not be empty.
    renderer->SetColor(infos[static_cast<std::size_t>(colour) % infos.size()].color);
    renderer->SetEnabled(true);
}

void TrappedMatchable::DestroySelf()
{
    // A repeated call must stop here, or it would free a second ball.
    if (IsDestroyed())
    {
        return;
    }
    ILevelRoot* level = Level();
    SpawnableSpawner* spawner = level ? level->GetSpawner() : nullptr;
    engine::GameObject* freed = MatchIndex() >= 0 && spawner ? spawner->CreateMatchable() : nullptr;
    if (freed != nullptr)
    {
        // The level needs no null check here: a freed ball exists only if a spawner was found, and
        // the spawner came from the level.
        freed->GetTransform().SetParent(level->GetPlayAreaRoot(), true);
        if (auto* matchable = freed->GetComponent<Matchable>())
        {
            matchable->Init(MatchIndex(), engine::Color::White(), false, false, false);
            spawner->AddLevelObjectSpawnable(*matchable);
        }
        freed->GetTransform().SetAsFirstSibling();
        freed->GetTransform().SetPosition(GetTransform().GetPosition());
        // Activation comes last, once parent, colour and position are set.
        freed->SetActive(true);
    }
    Destroyable::DestroySelf();
}

} // namespace VurOzaCore
