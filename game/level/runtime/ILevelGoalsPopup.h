#pragma once

namespace VurOzaCore
{

class LevelGoalInfo;

/// The goals popup a level start shows once the pre-level scroll has ended; the screens implement
/// it on a component, so the level root holds it by a weak handle.
class ILevelGoalsPopup
{
public:
    virtual ~ILevelGoalsPopup() = default;
    /// True while its show timer runs: the level start holds back the tutorial and the pre-level
    /// boosters until then.
    virtual bool IsWaiting() const = 0;
    /// Its goal row, which the level root fills; may be null.
    virtual LevelGoalInfo* GetGoalInfo() const = 0;
};

} // namespace VurOzaCore
