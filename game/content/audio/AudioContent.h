#pragma once

namespace engine
{
class Runtime;
}

/// The template of the start logo's sound, which the boot scene instantiates, and its clip resource.
inline constexpr const char* START_LOGO_TEMPLATE = "StartLogo";
inline constexpr const char* START_LOGO_RESOURCE = "StartLogo.wav";

/// Registers the audio assets and the start logo's template and builds the persistent audio object with the boot scene.
/// Call after the asset-bundle manager's content (the loader is one of its handlers).
void RegisterAudioContent(engine::Runtime& runtime);
