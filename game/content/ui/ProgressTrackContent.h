#pragma once

namespace engine
{
class Runtime;
class Transform;
} // namespace engine

class LandingScreen;
class PlayButton;

/// The map's saga progress track above the play button: its dots, the chest at the end and the
/// sleeping character; its step joins the landing sequence before the pending chests' step.
void BuildProgressTrack(engine::Runtime& runtime, engine::Transform& parent, LandingScreen& landing,
                        PlayButton& playButton);
