#pragma once

namespace engine
{
class Runtime;
}

/// The UI test scene's name and build index.
inline constexpr const char* UI_TEST_SCENE = "uitest";
inline constexpr int UI_TEST_SCENE_INDEX = 100;

/// Registers the UI's assets, templates and the UI test scene. Call once per runtime.
void RegisterUIContent(engine::Runtime& runtime);
