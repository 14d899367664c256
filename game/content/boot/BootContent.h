#pragma once

namespace engine
{
class Runtime;
}

/// Registers the boot: scene 0 with its scene loader, scene 1 with the configured loader, the
/// managers it starts, the error handler with its channels, and the backend client and UI camera
/// templates.
void RegisterBootContent(engine::Runtime& runtime);
