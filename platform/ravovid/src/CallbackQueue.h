#pragma once

#include <functional>

namespace ravovid
{

/// The callbacks waiting for the per-frame pump: the library never calls the binding back from any
/// other entry, so callbacks always run inside Zelk_Application_Update, on its thread.
class CallbackQueue
{
public:
    /// Queues a delivery; safe from any thread.
    static void Post(std::function<void()> delivery);
    /// Runs the deliveries queued before this call, in order; those posted meanwhile wait for the next.
    static void Drain();
    static int Count();
    static void Clear();
    /// Queues the last delivery once more, as a stray second callback of the native side would come.
    static void RepeatLast();

    /// Runs the tick at every update, before the deliveries (token renewal, outcomes due on the clock).
    /// The owner removes it before it goes away; a tick may post deliveries but not add or remove ticks.
    static void AddTicker(const void* owner, std::function<void()> tick);
    static void RemoveTicker(const void* owner);
};

} // namespace ravovid
