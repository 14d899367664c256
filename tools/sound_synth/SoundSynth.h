#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace glimmer::sound
{

/// One audio bundle the synthesiser writes: its group descriptions and clips.
struct SynthBundle
{
    std::string name;
    std::string folder;
};

/// The names the game posts that need an effect event: the fixed interface and gameplay names, the
/// handler-built names, material sounds and stingers.
std::vector<std::string> EffectEventNames();

/// Writes every audio bundle folder (group JSON and mono 16-bit WAV clips) under outFolder and
/// answers the bundles written. Byte-for-byte repeatable.
std::vector<SynthBundle> WriteAudioBundles(const std::filesystem::path& outFolder);

/// The start logo's sound, a resource beside the bundles: it plays before any bundle has loaded.
inline constexpr const char* START_LOGO_FILE = "StartLogo.wav";

/// Writes the start logo's sound (mono 16-bit WAV) as START_LOGO_FILE into folder. Byte-for-byte
/// repeatable.
bool WriteStartLogo(const std::filesystem::path& folder);

/// Adds the audio bundles to the bundle list at listPath ({"platform", "bundles": [...]}).
bool AddToBundleList(const std::filesystem::path& listPath, const std::vector<SynthBundle>& bundles);

} // namespace glimmer::sound
