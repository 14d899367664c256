/*
 * Turns a placed ball's record into its colour index and tint, then hands the ball to the level's
 * spawner.
 */
#include "content/level/BallStandIn.h"

#include <array>

#include "board/ILevelRoot.h"
#include "board/balls/SpawnableSpawner.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/kernel/Debug.h"

namespace
{
// The board's six ball colours, by colour index.
constexpr std::array<engine::Color, 6> BALL_COLOURS{{
    {1.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 1.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 1.0f, 1.0f},
    {1.0f, 0.65f, 0.0f, 1.0f},
    {0.7f, 0.0f, 1.0f, 1.0f},
    {1.0f, 0.5f, 1.0f, 1.0f},
}};
} // namespace

void BallStandIn::LevelDataLoaded(VurOzaCore::ILevelRoot& level)
{
    const int colour = m_data.matchableId;
    // The table's indexes run from 0 to 5: -1 or 6 is logged and becomes colour 0, so the tint
    // lookup stays in range.
    if (colour < 0 || colour >= static_cast<int>(BALL_COLOURS.size()))
    {
        Vantu::Debug::LogError("[BallStandIn] Ball colour " + std::to_string(colour) +
                               " is outside the colour table; using 0");
        SetIndex(0);
    }
    else
    {
        SetIndex(colour);
    }
    SetPrePlaced(true);
    if (auto* renderer = GetComponent<engine::SpriteRenderer>())
    {
        renderer->SetColor(BALL_COLOURS[static_cast<std::size_t>(Index())]);
    }
    // Comes last, so the ball joins the spawner with its index and pre-placed mark already set.
    if (VurOzaCore::SpawnableSpawner* spawner = level.Spawner())
    {
        spawner->AddLevelObjectSpawnable(*this);
    }
}
