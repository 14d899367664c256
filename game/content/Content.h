#pragma once

namespace engine
{
class Runtime;
}

/// Registers everything the game's content defines (scenes, templates, configured assets) with a
/// fresh runtime. Call once, before the first frame.
void RegisterGameContent(engine::Runtime& runtime);
