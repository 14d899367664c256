#pragma once

namespace engine
{
class Runtime;
}

/// Registers the audio assets and builds the persistent audio object with the boot scene. Call after
/// the asset-bundle manager's content (the loader is one of its handlers).
void RegisterAudioContent(engine::Runtime& runtime);
