#pragma once

namespace VurOzaCore
{

/// An object that booster and power-up blasts (and magic flyers) act on.
class IBlastable
{
public:
    virtual ~IBlastable() = default;
    /// Called on the first blastable component of every object a blast reaches.
    virtual void OnBlast() = 0;
};

} // namespace VurOzaCore
