#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine
{
class Runtime;
} // namespace engine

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
/// The win celebration's character in that body colour: "Start" (a jump in, with "Skip" once a
/// tap may end the celebration), "End" (the arms up, with "PopupHandsAppear"), "PreEndingLoop" and
/// "PopupLoop".
std::string LevelEndCharacterJson(engine::Color body);
/// The celebration's lettering: a banner whose plates pop in one after the other, with the same
/// four animations and events as the character.
std::string LevelEndLetteringJson();
/// The map's progress track character: "Sleeping" and "Standing" (loops), "Wake", "Move" (a hop),
/// "FallAsleep", "FallSleepShort" and "Treasure" (digging up the chest).
std::string TolberJson();
/// A lock: "Idle" with "IdleActivity1" and "IdleActivity2", "Collect", "Unlock" and "KeyUnlock"; one
/// skin per named colour (tinting its plate) and "Key" (a gold plate with the keyhole shown).
std::string LockJson(const std::vector<std::pair<std::string, engine::Color>>& colourSkins);
/// A paint spinner: "Still", "Hit", "HitLoop" (a full turn, looped) and "Trigger"; one skin per
/// named colour, tinting its paint.
std::string PaintSpinnerJson(const std::vector<std::pair<std::string, engine::Color>>& colourSkins);
/// A key: "Idle", a slow sway.
std::string KeyJson();
/// Parses a document made above, once for all the runtimes of a harness (Vantu::ContentBuildCache);
/// `name` tells the documents apart. Null only for a fault in this file.
std::shared_ptr<const engine::SkeletonData> Load(const engine::Runtime& runtime, const std::string& name,
                                                 const std::function<std::string()>& json);
} // namespace CharacterSkeletons
