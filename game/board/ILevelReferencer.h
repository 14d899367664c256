#pragma once

namespace VurOzaCore
{

class ILevelRoot;

/// A placed object that wants the level root; set when it is instantiated into the level.
class ILevelReferencer
{
public:
    virtual ~ILevelReferencer() = default;
    virtual ILevelRoot* Level() const = 0;
    virtual void SetLevel(ILevelRoot* level) = 0;
};

} // namespace VurOzaCore
