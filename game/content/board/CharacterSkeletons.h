#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/skeleton/SkeletonData.h"

/// The skeleton documents of the board's characters, written as the JSON an animation tool would
/// export: simple shapes, but every animation the game plays, with "Hit" on each attack.
namespace CharacterSkeletons
{
/// A booster character: body shape ("Circle", "RoundedBox", "Rectangle") and colour; withStreak
/// adds the win-streak entrance.
std::string BoosterCharacterJson(const std::string& bodyShape, engine::Color body, bool withStreak = true);
/// The hummingbird: "Still", "Activate", "Fly", "Explode" (with "Destroyed").
std::string HummingbirdJson();
/// The power-up popups' character: "Hit1", "Hit2" (the hammer), "Explosion" (the shooting star) and
/// "Start" (the tornado), each with its "Hit".
std::string PowerUpPopupJson();
/// Parses a document made above; null only for a fault in this file.
std::shared_ptr<const engine::SkeletonData> Load(const std::string& json);
} // namespace CharacterSkeletons
