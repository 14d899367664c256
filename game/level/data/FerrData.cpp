/*
 * Reports a path's size only when its three lists agree, so one index fits all.
 */
#include "level/data/FerrData.h"

namespace VurOzaCore
{

int32_t FerrData::PathData::Count() const
{
    const std::size_t count = positionList.size();
    if (pointControlList.size() != count || pointList.size() != count)
    {
        return 0;
    }
    return static_cast<int32_t>(count);
}

} // namespace VurOzaCore
