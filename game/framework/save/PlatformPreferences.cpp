#include "framework/save/PlatformPreferences.h"

#include "engine/core/Runtime.h"

namespace Vantu::IO
{

PlatformPreferences::PlatformPreferences(engine::Runtime& runtime)
    : m_store(runtime.GetApplication().PersistentDataPath())
{}

} // namespace Vantu::IO
