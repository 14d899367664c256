#pragma once

#include <functional>

namespace ravovid
{

/// The library's own worker thread for downloads: jobs run one after the other, away from the
/// thread that pumps the callbacks. Started at the first job; joined when the library unloads.
class AssetWorker
{
public:
    static void Run(std::function<void()> job);
    /// Blocks until every job given so far has finished.
    static void WaitIdle();
};

} // namespace ravovid
