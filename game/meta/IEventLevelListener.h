#pragma once

#include "meta/IClientOperationQueue.h"

namespace TamselMeta
{

/// What a level operation tells the event managers when it is applied.
class IEventLevelListener
{
public:
    virtual ~IEventLevelListener() = default;
    /// A level was completed with these statistics (locally, and again after a sync).
    virtual void LevelCompleted(const LevelStatistics& statistics) = 0;
};

} // namespace TamselMeta
