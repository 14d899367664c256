#pragma once

namespace engine
{
class Runtime;
class Transform;
} // namespace engine

class LandingScreen;

/// The events' channels and templates: the badge's landing steps and its trophy icon.
void RegisterEventsContent(engine::Runtime& runtime);
/// The level-collection event's badge at the map's top left; its three steps join the end of the
/// landing sequence (trophies, then the ended event's leaderboard or the join popup, then updates).
void BuildEventBadge(engine::Runtime& runtime, engine::Transform& parent, LandingScreen& landing);
