#pragma once

#include "engine/io/PreferenceStore.h"

namespace engine
{
class Runtime;
}

namespace Vantu::IO
{

/// The runtime's one platform preference store ("preferences.json" in the persistent folder),
/// shared by everyone who reads or writes platform preferences so that no two copies of the file
/// overwrite each other. A value of the run's registry.
class PlatformPreferences
{
public:
    /// Loads the store from the runtime's persistent folder.
    explicit PlatformPreferences(engine::Runtime& runtime);

    /// The run's store, loaded on first use.
    static PlatformPreferences& Of(engine::Runtime& runtime);

    /// The store; callers Save it after their changes.
    engine::PreferenceStore& Store() { return m_store; }

private:
    engine::PreferenceStore m_store;
};

} // namespace Vantu::IO
