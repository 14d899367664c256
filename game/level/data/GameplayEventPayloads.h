#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "level/data/BoosterKind.h"

namespace VurOzaCore
{

// The payloads of the gameplay channels: plain records below the board, so that the economy counts
// what happens on the board without naming it.

using GameObjectRefs = std::vector<engine::Ref<engine::GameObject>>;

/// A matched group, raised once per popped group.
struct MatchablesMatched
{
    int matchIndex = 0;
    int amount = 0;
    engine::Vector2 position;
    GameObjectRefs matched;

    static MatchablesMatched Create(int matchIndex, int amount, engine::Vector2 position, GameObjectRefs matched)
    {
        return {matchIndex, amount, position, std::move(matched)};
    }
};

/// One booster blast: per colour index the number of balls hit and their objects.
struct BlastedMatchables
{
    std::vector<int> matchableAmounts;
    engine::Vector2 position;
    std::vector<GameObjectRefs> blastedObjects;

    static BlastedMatchables Create(std::vector<int> matchableAmounts, engine::Vector2 position,
                                    std::vector<GameObjectRefs> blastedObjects)
    {
        return {std::move(matchableAmounts), position, std::move(blastedObjects)};
    }
};

/// A booster activation; manual when the player's tap started it.
struct BoosterActivated
{
    engine::Ref<engine::GameObject> booster;
    bool isManualActivation = false;
    /// The booster's blast area, so that listeners below the board can tell the kinds apart.
    BoosterKind::BlastFlag blastFlag = BoosterKind::None;

    static BoosterActivated Create(engine::GameObject* booster, bool isManualActivation,
                                   BoosterKind::BlastFlag blastFlag = BoosterKind::None)
    {
        return {engine::Ref<engine::GameObject>(booster), isManualActivation, blastFlag};
    }
};

/// A destroyed level object (never raised for an empty guid).
struct DestroyableDestroyed
{
    std::string prefabGuid;
    /// -1 when it has no colour.
    int matchIndex = -1;
    /// The destruction pushes back a pending out-of-moves decision.
    bool restartLevelFailCounter = false;

    static DestroyableDestroyed Create(std::string prefabGuid, int matchIndex, engine::Vector2 /*position*/,
                                       bool restartLevelFailCounter)
    {
        return {std::move(prefabGuid), matchIndex, restartLevelFailCounter};
    }
};

/// A rescuable object entered a rescue area.
struct RescueAreaReached
{
    engine::Ref<engine::GameObject> rescuable;

    static RescueAreaReached Create(engine::GameObject* rescuable)
    {
        return {engine::Ref<engine::GameObject>(rescuable)};
    }
};

/// A booster formed or fused: its kind (0 line, 1 cross, 2 circle) and level 0..2.
struct BoosterFormed
{
    int type = 0;
    int level = 0;

    static BoosterFormed Create(int type, int level) { return {type, level}; }
};

/// A power-up took effect: its item id (the power-up item-id value) and how many were used.
struct PowerUpUsed
{
    int itemID = 0;
    int amount = 0;

    static PowerUpUsed Create(int itemId, int deltaAmount) { return {itemId, deltaAmount}; }
    PowerUpUsed& Init(int id, int count)
    {
        itemID = id;
        amount = count;
        return *this;
    }
};

/// Payload of the moves channels: a number of moves.
struct GenericAmount
{
    int amount = 0;

    static GenericAmount Create(int amount) { return GenericAmount{amount}; }
};

/// Payload of the floating-text channel: the localisation key of the text to float.
struct FloatingTextMessage
{
    std::string messageKey;

    static FloatingTextMessage Create(std::string messageKey) { return FloatingTextMessage{std::move(messageKey)}; }
};

} // namespace VurOzaCore
