#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "flow/GameProgress.h"
#include "framework/events/GameEvent.h"

namespace TamselMeta
{
class Inventory;
}

namespace VurOzaCore
{

/// The player's progress as the meta and the screens read it: the saga level and the experience,
/// over the inventory's progress items, with the save-data prefix "Core". Without an inventory every
/// answer is the inventory's floor (level 1, the rest 0) and the setter does nothing.
class CoreProgress : public GameProgress
{
public:
    static constexpr const char* PREFIX = "Core";

    // Wired by content; may be null.
    TamselMeta::Inventory* Inventory = nullptr;
    /// Signals a change of progress; which code raises it is configuration.
    engine::Ref<Vantu::GameEvent> ProgressChangedEvent;

    /// Takes the prefix "Core".
    void OnEnable() override { Init(PREFIX); }

    /// The saga level the player plays next: the progress item SagaLevel, at least 1.
    std::int32_t CurrentLevelNumber() const;
    /// Writes the progress item SagaLevel directly.
    void SetCurrentLevelNumber(std::int32_t level);
    std::int32_t CurrentSagaLevel() const;
    std::int32_t PlayerXp() const;
    std::int32_t PlayerLevel() const;
};

} // namespace VurOzaCore
