/*
 * Fetches the run's shared fault switches from its singleton registry by type.
 */
#include "framework/save/DiskFaults.h"

#include "framework/kernel/SingletonRegistry.h"

namespace Vantu::IO
{

DiskFaults& DiskFaults::Of(engine::Runtime& runtime)
{
    return SingletonRegistry::Of(runtime).Value<DiskFaults>();
}

} // namespace Vantu::IO
