/*
 * Opens a KeyValueStore in secret mode, under its own log tag.
 */
#include "engine/io/ProtectedKeyStore.h"

namespace engine
{

ProtectedKeyStore::ProtectedKeyStore(const std::filesystem::path& folder, std::string_view fileName)
    : KeyValueStore("ProtectedKeyStore", folder, fileName, true)
{}

} // namespace engine
