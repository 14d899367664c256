#pragma once

#include "engine/io/KeyValueStore.h"

namespace engine
{

/// The platform's small preference store: ints, floats and strings by key in one file
/// (default "preferences.json") in the given folder. See KeyValueStore for the rules.
class PreferenceStore : public KeyValueStore
{
public:
    static constexpr std::string_view DEFAULT_FILE_NAME = "preferences.json";

    /// Loads the store from `folder`/`fileName`; a missing file gives an empty store.
    explicit PreferenceStore(const std::filesystem::path& folder, std::string_view fileName = DEFAULT_FILE_NAME);
};

} // namespace engine
