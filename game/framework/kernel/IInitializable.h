#pragma once

#include <functional>
#include <typeindex>

namespace Vantu
{

/// The start-up contract of a manager asset: the boot loader starts each one in its configured
/// order, waits for its completion call, and resets them all before a relogin and at quit.
class IInitializable
{
public:
    /// Called once per Init with the manager's own run-time type.
    using InitDone = std::function<void(std::type_index)>;

    virtual ~IInitializable() = default;

    /// Whether the manager considers itself initialised.
    virtual bool IsInit() const = 0;
    /// Starts initialising; calls `onInitDone` exactly once when done (inside the call or later).
    virtual void Init(const InitDone& onInitDone) = 0;
    /// Prepares for a reset (flushes what must survive it). Every manager's runs before any Reset.
    virtual void BeforeReset() = 0;
    /// Returns to the uninitialised state, so that a later Init runs again.
    virtual void Reset() = 0;
};

} // namespace Vantu
