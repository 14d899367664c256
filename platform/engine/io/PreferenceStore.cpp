/*
 * Opens a KeyValueStore in non-secret mode, under its own log tag.
 */
#include "engine/io/PreferenceStore.h"

namespace engine
{

PreferenceStore::PreferenceStore(const std::filesystem::path& folder, std::string_view fileName)
    : KeyValueStore("PreferenceStore", folder, fileName, false)
{}

} // namespace engine
