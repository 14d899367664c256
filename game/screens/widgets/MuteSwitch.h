#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine
{
class Runtime;
}

/// The music and sound switches of the pause and settings popups: each shows a "muted" mark, kept
/// in the platform preferences ("MusicMuted", "SfxMuted"), and tells the audio at once.
namespace MuteSwitch
{

enum class Kind
{
    Music,
    Sfx,
};

/// Shows the mark as the preferences have it.
void Show(engine::Runtime& runtime, const engine::Ref<engine::GameObject>& mark, Kind kind);
/// Flips the mark, posts the audio's toggle with the new state and stores it; nothing without a mark.
void Toggle(engine::Runtime& runtime, const engine::Ref<engine::GameObject>& mark, Kind kind);

} // namespace MuteSwitch
