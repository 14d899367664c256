#pragma once

#include <vector>

#include "framework/save/IUserPrefs.h"

namespace TamselMeta
{
class GameParameters;
class Inventory;
class PlayerStatistics;
class RewardManager;
class UserData;
class EventManager;
class SovraPeakManager;
} // namespace TamselMeta

/// What an operation's Apply reaches of the local player data; the operation queue implements
/// it. Each member may be null when not configured.
class IPlayerDataProvider
{
public:
    virtual ~IPlayerDataProvider() = default;

    virtual Vantu::IO::IUserPrefs* UserPrefs() const = 0;
    virtual TamselMeta::Inventory* Inventory() const = 0;
    virtual TamselMeta::PlayerStatistics* PlayerStatistics() const = 0;
    virtual TamselMeta::GameParameters* GameParameters() const = 0;
    /// The event managers, in the order their level results and event data are handed on.
    virtual const std::vector<TamselMeta::EventManager*>& EventManagers() const = 0;
    /// The peak event's manager.
    virtual TamselMeta::SovraPeakManager* SovraPeak() const = 0;
    virtual TamselMeta::RewardManager* RewardManager() const = 0;
    virtual TamselMeta::UserData* UserData() const = 0;
};
