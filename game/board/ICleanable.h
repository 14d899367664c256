#pragma once

namespace VurOzaCore
{

/// An object that can leave the level.
class ICleanable
{
public:
    virtual ~ICleanable() = default;
    /// The object cleans itself up; the level root leaves it alone.
    virtual bool HasManualCleanUpRoutine() const = 0;
    /// Clean it up (rather than bring it back) once it is out of view.
    virtual bool DestroyWhenOutOfView() const = 0;
    /// Returns the object to its pool or destroys it.
    virtual void CleanUp() = 0;
};

} // namespace VurOzaCore
