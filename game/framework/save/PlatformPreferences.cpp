/*
 * Opens the preference store on the runtime's persistent data path and hands out the instance kept
 * in the run's singleton registry.
 */
#include "framework/save/PlatformPreferences.h"

#include "engine/core/Runtime.h"
#include "framework/kernel/SingletonRegistry.h"

namespace Vantu::IO
{

PlatformPreferences::PlatformPreferences(engine::Runtime& runtime)
    : m_store(runtime.GetApplication().PersistentDataPath())
{}

PlatformPreferences& PlatformPreferences::Of(engine::Runtime& runtime)
{
    return SingletonRegistry::Of(runtime).Value<PlatformPreferences>();
}

} // namespace Vantu::IO
