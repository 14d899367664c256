#pragma once

#include <string>
#include <vector>

#include "framework/kernel/SingletonRegistry.h"

/// The adaptive music's entry point for the whole game: announcements of game events, queued in the
/// current run's queue under its lock (from any thread) and drained once per frame by the music
/// engine (game/audio), and what the running engine reports (speed, key, the video-ad mute). The
/// engine derives from this class and registers itself when it starts.
class MorvuAudio
{
public:
    /// The announcement kinds (values are part of the music engine's contract; keep them stable).
    enum class GameEventType : int
    {
        MAIN_MENU_ENTERED = 0,
        SHOP_ENTERED = 1,
        SHOP_CLOSED = 2,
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
        LEVELCONTENT_LAST = 14,
        LEVELCONTENT_RESET = 15,
        LEVEL_STARTED_CLOUD_ANIMATION = 16,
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
        VIDEOAD_ACTIVATED = 30,
        VIDEOAD_CLOSED = 31,
        LEVELUP_CHEST_POPUP_APPEARED = 32,
        LEVELUP_CHEST_POPUP_CLOSED = 33,
        POWERUP_TOUCHED = 34,
        POWERUP_ACTIVATED = 35,
        RATING_PROMPT_ACTIVATED = 36,
        RESCUABLE_RESCUED = 37,
    };

    /// One queued announcement.
    struct Announcement
    {
        GameEventType type;
        double value;
    };

    virtual ~MorvuAudio() = default;

    /// Appends {type, value} to the current run's queue; dropped without a running game. Any thread.
    static void Announce(GameEventType type, double value);
    /// Takes every queued announcement of the current run, oldest first, leaving the queue empty.
    static std::vector<Announcement> DrainAnnouncements();

    /// True while a video ad runs; false without a running engine.
    static bool isGameAudioTemporarilyMuted();
    /// The music's speed factor (tempo and pitch); 1 without an engine.
    static float getSpeedFactor();
    /// The key of the running music part ("A", "C", "D", "E", "FSHARP"); "A" without an engine.
    static std::string GetMusicKeyTag();

protected:
    /// Makes engine the running music engine of its run until its object is destroyed.
    template <class Engine>
    static void SetInstance(engine::Runtime& runtime, Engine& musicEngine)
    {
        Vantu::SingletonRegistry::Of(runtime).Register<MorvuAudio>(&musicEngine);
    }

    virtual bool IsVideoAdRunning() const = 0;
    virtual double CurrentSpeed() const = 0;
    virtual std::string CurrentKeyTag() const = 0;
};
