#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/kernel/ValidationResult.h"
#include "level/data/LevelPack.h"

namespace VurOzaCore
{

/// The editor's asset that orders the built-in level packs.
class LevelPackOrder : public Vantu::IValidatable
{
public:
    /// The problems found by the last OnValidate, one a line; empty when there are none.
    std::string validateMessage;
    /// The packs in pack order; not owned. A null entry is a pack not set.
    std::vector<LevelPack*> levelPacks;

    /// A line for each pack not set, each pack met before and each invalid pack (its name, ": " and
    /// its own message).
    void OnValidate();
    /// OnValidate's outcome: valid when it found nothing.
    Vantu::ValidationResult Validate(const std::map<std::string, engine::Object*>& dependencies = {}) override;
};

} // namespace VurOzaCore
