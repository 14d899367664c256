#pragma once

#include "engine/io/KeyValueStore.h"

namespace engine
{

/// Secrets by key (access tokens and the like) in one file of mode 0600 (default "keystore.json") in
/// the given folder. A file found readable by others is logged and restricted to 0600 on open. No log
/// line ever carries a stored value. See KeyValueStore for the rules.
class ProtectedKeyStore : public KeyValueStore
{
public:
    static constexpr std::string_view DEFAULT_FILE_NAME = "keystore.json";

    /// Loads the store from `folder`/`fileName`; a missing file gives an empty store.
    explicit ProtectedKeyStore(const std::filesystem::path& folder, std::string_view fileName = DEFAULT_FILE_NAME);
};

} // namespace engine
