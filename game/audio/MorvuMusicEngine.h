#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/audio/MorvuTypes.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// The adaptive music engine, on the persistent audio object: plays one song as parts of whole bars
/// whose layers start together on the beat, chooses the next part four beats before a part's body
/// ends, mixes the layers after the game's state, bends tempo and pitch together (the speed factor)
/// and keeps the key of the running part. Steered only by announcements (::MorvuAudio::Announce).
/// Its clock is the middleware's audio clock; its random draws come from its own generator, seeded
/// from the run's seed, so music never changes a board run.
class MorvuMusicEngine : public MonoBehaviour, public ::MorvuAudio
{
public:
    using LayerType = Morvu::LayerType;
    using HorizontalAdaptation = Morvu::HorizontalAdaptation;
    using VerticalAdaptation = Morvu::VerticalAdaptation;
    using Part = Morvu::Part;
    using PartLayerItem = Morvu::PartLayerItem;
    using Layer = Morvu::Layer;

    static constexpr double PRE_CHECK_BEATS = 4.0;

    /// Starts a song from its first part.
    void StartSong(const std::string& name);
    /// Rebuilds the parts and the loop length from the current event list.
    void UpdateSong();
    Layer& getLayer(LayerType layerType);

    static bool isMainMenuAdaptation(VerticalAdaptation adaptation) { return static_cast<int>(adaptation) < 5; }
    void ActivateIngameVerticalAdaptation(VerticalAdaptation adaptation);

    void HandlePendingGameEvents();
    std::vector<int> getUnlockedParts() const;
    bool ShouldPlayLayer(LayerType layer) const;
    double getLayerActiveTargetVolume(LayerType layer) const;
    /// The part that follows the running one under the horizontal rule.
    int NextPartIndex();
    void CheckGameMusicStart();
    void ChangeSong(const std::string& name);

    double getSpeed() const;
    void PlayPartWithDelay(int newPartIndex, double delay);
    /// One step of the music (the per-frame call).
    void Step();

    double getBeatPosition(double seconds) const { return seconds / m_morvuBeatLength; }
    int getMorvuBeat() const { return static_cast<int>(m_morvuMainLoopElapsed / m_morvuBeatLength); }
    double getMorvuBeatOffset() const { return m_morvuMainLoopElapsed - getMorvuBeat() * m_morvuBeatLength; }

    // Read by tests and the debug view.
    const std::string& CurrentSong() const { return m_currentSong; }
    const std::string& TargetSong() const { return m_targetSong; }
    const std::string& NewSong() const { return m_newSong; }
    const std::vector<Part>& Parts() const { return m_parts; }
    int PartCountIntro() const { return m_partcount_intro; }
    int PartCountBody() const { return m_partcount_body; }
    double BeatLength() const { return m_morvuBeatLength; }
    double LoopBeats() const { return m_morvuMainLoopBeats; }
    double LoopTime() const { return m_morvuMainLoopTime; }
    double LoopElapsed() const { return m_morvuMainLoopElapsed; }
    double NextPreCheckBeat() const { return m_next_pre_check_beat; }
    int CurrentPartIndex() const { return m_current_partIndex; }
    HorizontalAdaptation Horizontal() const { return m_adaptation_main_horizontal; }
    VerticalAdaptation Vertical() const { return m_adaptation_main_vertical; }
    VerticalAdaptation LastIngameVertical() const { return m_last_used_ingame_vertical_adaptation; }
    const std::vector<PartLayerItem>& TriggeredLayerItems() const { return m_triggeredLayerItems; }
    bool SpeedWobble() const { return m_speed_wobble; }
    float SemitoneTarget() const { return m_semitone_speed_up_target; }
    float Semitones() const { return m_semitone_speed_up; }
    double AlternateSpeedSeconds() const { return m_alternate_speed_seconds; }
    int ProgressCounter() const { return m_progress_counter; }
    int LocksOpen() const { return m_locksOpen; }
    bool RestrictedInitialPlayback() const { return m_restricted_initial_playback; }
    const std::string& MusicKeyTag() const { return m_musicKeyTag; }
    double SongChangeCountdown() const { return m_song_change_countdown; }
    const std::vector<std::string>& ActivatedSongs() const { return m_activatedSongs; }
    const std::map<std::string, int>& LevelContentCounts() const { return m_levelContent; }
    /// Replaces the generator (tests pin their draws).
    void SetRandomSeed(std::uint64_t seed) { m_random.InitState(seed); }
    /// Puts the part order and the running part in place (tests and the debug view).
    void SetHorizontalAdaptation(HorizontalAdaptation adaptation) { m_adaptation_main_horizontal = adaptation; }
    void SetCurrentPartIndex(int partIndex) { m_current_partIndex = partIndex; }

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override { Step(); }

    bool IsVideoAdRunning() const override { return m_videoad_active; }
    double CurrentSpeed() const override { return getSpeed(); }
    std::string CurrentKeyTag() const override { return m_musicKeyTag; }

private:
    void HandleGameEvent(GameEventType type, double parameter);
    void HandleLevelContent(GameEventType type, double parameter);
    void LevelStarted(double parameter);
    void LockOpened();
    void SongRotation();
    void AnimationDraw(int chosenPart, LayerType layer, int limit, bool alsoNextPart);
    void TriggerAllParts(LayerType layer);
    void Trigger(int partIndex, LayerType layer);
    void SetVertical(VerticalAdaptation adaptation, bool alsoLast);
    void AutoTrigger();
    void StepLayers(double dt);
    void StepLayer(Layer& layer, double dt, double speed);
    double FadeTimeInBeats(LayerType layer) const;
    bool IsPartIndex(int index) const { return index >= 0 && index < static_cast<int>(m_parts.size()); }
    /// Whether the song clock runs: a part runs, or a song has started and its first part is due.
    bool SongClockRuns() const;
    engine::Routine PostAudioEventWithDelay(int newPartIndex, std::string eventName, std::string songName, float delay,
                                            LayerType layerType);
    void Notify(engine::AudioNotification kind, const std::string& eventName, const engine::AudioPlayInfo* info);
    engine::AudioMiddleware& Middleware() const;

    // Song.
    std::string m_currentSong;
    std::string m_targetSong;
    std::string m_newSong;
    std::string m_active_song_events;
    std::vector<std::string> m_activatedSongs;
    std::vector<Part> m_parts;
    int m_partcount_intro = 0;
    int m_partcount_body = 0;
    // Tempo.
    double m_morvuBeatLength = 0.5;
    double m_beats_per_bar = 4.0;
    // Timeline.
    double m_morvuMainLoopElapsed = 0.0;
    double m_morvuMainLoopBeats = 0.0;
    double m_morvuMainLoopTime = 0.0;
    double m_currentBeat = 0.0;
    double m_next_pre_check_beat = 0.0;
    int m_current_partIndex = -1;
    int m_old_part = -1;
    double m_song_change_countdown = 0.0;
    double m_update_time = 0.0;
    bool m_clockStarted = false;
    double m_playingTime = 0.0;
    double m_autotrigger_time_elapsed = 0.0;
    // Adaptation.
    HorizontalAdaptation m_adaptation_main_horizontal = HorizontalAdaptation::FROM_INTRO_TO_END;
    VerticalAdaptation m_adaptation_main_vertical = VerticalAdaptation::MAIN_MENU;
    VerticalAdaptation m_previous_adaptation_main_vertical = VerticalAdaptation::MAIN_MENU;
    VerticalAdaptation m_last_used_ingame_vertical_adaptation = VerticalAdaptation::INGAME_BASIC;
    double m_vertical_adaptation_time = 0.0;
    bool m_restricted_initial_playback = true;
    int m_progress_counter = 0;
    int m_lockCount = 0;
    int m_locksOpen = 0;
    std::vector<PartLayerItem> m_triggeredLayerItems;
    std::map<std::string, int> m_levelContent;
    // Layers.
    std::map<LayerType, Layer> m_layers;
    // Speed and key.
    double m_current_speed = 1.0;
    double m_alternate_speed = 0.5;
    double m_alternate_speed_seconds = 0.0;
    bool m_speed_wobble = false;
    float m_semitone_speed_up = 0.0f;
    float m_semitone_speed_up_target = 0.0f;
    double m_semitone_cooldown = 0.0;
    std::string m_musicKeyTag = "A";
    bool m_videoad_active = false;

    engine::Random m_random;
};

} // namespace Vantu
