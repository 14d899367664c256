#pragma once

namespace VurOzaCore
{

class VurOzaLevel;

/// A placed object that wants the level root; set when it is instantiated into the level.
class ILevelReferencer
{
public:
    virtual ~ILevelReferencer() = default;
    virtual VurOzaLevel* Level() const = 0;
    virtual void SetLevel(VurOzaLevel* level) = 0;
};

} // namespace VurOzaCore
