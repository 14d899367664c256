#pragma once

#include <vector>

/// The adaptive music's entry point: announcements of game events, queued in the current run's queue
/// under its lock and drained once per frame by the music engine. The run is reached from the main
/// thread, like everything the run keeps.
class MorvuAudio
{
public:
    /// The announcement kinds (values are part of the music engine's contract).
    enum class GameEventType : int
    {
        LEVEL_STARTED = 3,
        LEVELCONTENT_Lock = 4,
        LEVELCONTENT_PaintBall = 5,
        LEVELCONTENT_PaintSystem = 6,
        LEVELCONTENT_NestedDestroyable = 7,
        LEVELCONTENT_GlassPane = 8,
        LEVELCONTENT_Jelly = 9,
        LEVELCONTENT_Mud = 10,
        LEVELCONTENT_DynamicPlatform = 11,
        LEVELCONTENT_Portal = 12,
        LEVELCONTENT_RescueArea = 13,
        LEVELCONTENT_RESET = 15,
        MORE_MOVES = 17,
        MOVES_LEFT = 18,
        OUT_OF_MOVES = 19,
        LEVEL_COMPLETED_PART_0 = 20,
        LEVEL_COMPLETED_PART_1 = 21,
        LEVEL_FAILED = 22,
        LEVEL_LOADED = 23,
        LEVEL_RELOADED = 24,
        INGAME_LOCK_UNLOCKING_ANIMATION_STARTED = 25,
        INGAME_BOOSTER_ATTACK_ANIMATION_STARTED = 26,
        INGAME_BOOSTER_MERGE_ANIMATION_STARTED = 27,
        INGAME_BOOSTER_CREATED_ANIMATION_STARTED = 28,
        INGAME_BOOSTER_TRIGGERED_ANIMATION_STARTED = 29,
        RESCUABLE_RESCUED = 37,
    };

    struct Announcement
    {
        GameEventType type;
        double value;
    };

    /// Appends {type, value} to the current run's queue; dropped without a running game.
    static void Announce(GameEventType type, double value);
    /// Takes every queued announcement of the current run, oldest first, leaving the queue empty.
    static std::vector<Announcement> DrainAnnouncements();
};
