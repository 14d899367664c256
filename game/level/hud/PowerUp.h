#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "framework/events/GameEvent.h"

namespace VurOzaCore
{

class Matchable;
class PowerUpManager;
class VurOzaLevel;

/// The power-up kinds, numbered as the inventory's power-up item ids.
enum class PowerUpType
{
    Undefined = 0,
    CherryBomb = 1,
    Hammer = 2,
    Shuffle = 3,
    ColourRemoval = 4,
};

/// One configured power-up: what a tap on the board with it selected does (an explosion at the
/// point, a blow on the nearest removable object, a shuffle, or every ball of one colour leaving),
/// what a drag highlights and which objects stay lifted above the dimmed board. Keeps no state
/// between uses; each activation carries its own through the popup's callbacks.
class PowerUp : public engine::Asset
{
public:
    static constexpr float HAMMER_SEARCH_RADIUS = 0.3f;
    static constexpr int HAMMER_SEARCH_HITS = 100;
    static constexpr int MUD_SEARCH_HITS = 20;

    PowerUpType type = PowerUpType::Undefined;
    /// Radius of the shooting star's and the hammer's explosion and highlight, in world units.
    float size = 1.0f;
    // Wired by content; each may be null.
    engine::Ref<Vantu::GameEvent> m_powerUpUsedGameEvent;
    engine::Ref<Vantu::GameEvent> m_matchablesRemovedGameEvent;

    PowerUpType GetPowerUpType() const { return type; }

    /// Applies the power-up at a world point; true when it took effect (the caller spends an item).
    bool Activate(engine::Vector3 position, PowerUpManager& manager);
    /// Marks what a tap at the point would hit.
    void Highlight(engine::Vector3 position, PowerUpManager& manager);
    /// The objects lifted above the dimmed board while this power-up is selected.
    std::vector<engine::Ref<engine::GameObject>> GetAvailableTargets(VurOzaLevel& level) const;
    /// The hammer's target: the ball, destroyable or booster nearest the point (inside a mud, its
    /// nearest ball); false when the search circle touches none.
    bool FindClosestRemovablePosition(engine::Vector2 targetPosition, engine::GameObject*& closest) const;
    /// Every ball of the colour of the ball at the point, in the spawner's order; empty off the balls.
    static std::vector<Matchable*> GetColourRemovalTargets(VurOzaLevel& vurOzaLevel, engine::Vector3 position);
    /// The bookkeeping when a power-up takes effect.
    void OnPowerUpActivated(PowerUpManager& manager);

private:
    bool ActivateShootingStar(engine::Vector3 position, PowerUpManager& manager);
    bool ActivateHammer(engine::Vector3 position, PowerUpManager& manager);
    bool ActivateShuffle(engine::Vector3 position, PowerUpManager& manager);
    bool ActivateColourRemoval(engine::Vector3 position, PowerUpManager& manager);
    void HighlightBlastArea(engine::Vector3 position, VurOzaLevel& level) const;
};

} // namespace VurOzaCore
