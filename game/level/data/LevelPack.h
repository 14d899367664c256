#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/ValidationResult.h"
#include "level/data/LevelPackFiles.h"

namespace VurOzaCore
{

/// One level text as the editor holds it: the text asset named by its level name.
struct LevelText
{
    std::string name;
    std::string text;
};

/// The editor's asset of one built-in level pack: its level texts in order. The running game reads
/// only the pack archives built from it.
class LevelPack : public Vantu::IValidatable
{
public:
    /// The asset's name, written as the pack's `originalLevelPack`.
    std::string name;
    /// The problems found by the last OnValidate, one a line; empty when there are none.
    std::string validateMessage;
    /// Not read by the game.
    bool isLocked = false;
    /// The number of levels before this pack.
    int32_t levelIndexOffset = 0;
    /// The pack's levels; an empty entry is a level not set.
    std::vector<std::optional<LevelText>> levels;

    /// Numbers the levels from levelIndexOffset + 1 and writes a line for each level not set and each
    /// name met before ("Duplicate level name 'A' at 3 and 5").
    void OnValidate();
    /// OnValidate's outcome: valid when it found nothing.
    Vantu::ValidationResult Validate(const std::map<std::string, engine::Object*>& dependencies = {}) override;
    /// The pack's "levels.json": its name and its level names in order.
    LevelOrder ToLevelOrder() const;
};

} // namespace VurOzaCore
