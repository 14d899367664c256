#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroupDescription.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/EngineServer.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace engine
{

class AudioMixer;
class Object;
class Runtime;
class SdlAudioDevice;

/// The actions an event takes, at one object or at every instance.
enum class AudioAction
{
    Stop,
    Pause,
    Unpause,
    SetVolume,
    SetPitch,
    SetSwitch,
    LoadAudio,
};

/// The parameter of an action: a float for volume and pitch, a text for a switch.
using AudioActionParameter = std::variant<std::monostate, float, std::string>;

/// What a play notification reports.
enum class AudioNotification
{
    Played,
    /// The event has nothing to play (unknown, or without a loaded clip).
    PlayedButNotHandled,
};

/// The information a notification carries about the posted instance.
struct AudioPlayInfo
{
    std::string eventName;
    int objectId = 0;
};

/// Called on the main thread at the start of the frame after the post.
using AudioNotify = std::function<void(AudioNotification kind, const std::string& eventName, const AudioPlayInfo* info,
                                       Object* object)>;

/// Told of every post of the event names it listens to.
class IAudioEventListener
{
public:
    virtual ~IAudioEventListener() = default;
    virtual void OnAudioEventPosted(const std::string& eventName, Object* object) = 0;
};

/// One line of the middleware's record.
struct AudioRecordEntry
{
    enum class Kind
    {
        Post,
        Action,
        Parameter,
        Preset,
        Notification,
    };
    Kind kind = Kind::Post;
    /// The audio clock when it happened.
    double time = 0.0;
    std::string eventName;
    /// The action, parameter or preset change ("Stop", "mute_music", "add"), or the notification kind.
    std::string detail;
    float value = 0.0f;
    /// The object it happened at; 0 for none.
    int objectId = 0;
    std::string objectName;
};

/// The audio middleware: events from group descriptions, posted at objects, with actions, named
/// parameters, a dynamic mixer of presets, play notifications and event listeners, mixed by its
/// VoiceMixer. Its audio clock is the samples played on the device; without one (headless, or a
/// device that failed) it follows the frame clock, so a manual-clock run mixes the same samples
/// every time. When asked (KeepRecord, or a capture) it records what reaches it, keeping the newest
/// entries up to a limit, so a long run does not grow. Main thread only (the device pulls on its own
/// thread from a ring buffer).
class AudioMiddleware final : public EngineServer
{
public:
    explicit AudioMiddleware(Runtime& runtime);
    ~AudioMiddleware() override;

    /// Adds the group's events and presets; clips are found by name in clips (a missing one leaves its
    /// event silent, logged once).
    void LoadGroup(const AudioGroupDescription& group,
                   const std::map<std::string, std::shared_ptr<const AudioClip>>& clips);
    bool HasEvent(std::string_view eventName) const;
    std::vector<std::string> EventNames() const;

    /// Posts an event at object (null: none).
    void PostEvent(std::string_view eventName, Object* object = nullptr);
    /// Posts with an initial volume and pitch and a play notification.
    void PostEvent(std::string_view eventName, Object* object, float volume, float pitch, AudioNotify notify);
    /// Sends an action to the event's instances at object, or to all of them when object is null.
    void PostAction(std::string_view eventName, AudioAction action, const AudioActionParameter& parameter = {},
                    Object* object = nullptr);
    /// Sets a named parameter: "mute_music" and "mute_sfx" gain their buses, "low_pass" filters the
    /// music bus; the others bend the event's instances. With an object only its playing instances
    /// take the value, so two objects' sounds keep their own; without one every instance and every
    /// later post does (replacing the instances' own values).
    void SetParameter(std::string_view eventName, std::string_view parameterName, float value,
                      const Object* object = nullptr);
    /// The parameter's value at the object's newest playing instance that has its own, else the
    /// value last set for the event (0 when never set).
    float GetParameter(std::string_view eventName, std::string_view parameterName, const Object* object = nullptr);

    /// The dynamic mixer: known presets come from the groups.
    bool HasPreset(std::string_view presetName) const;
    void AddPreset(std::string_view presetName);
    void RemovePreset(std::string_view presetName);
    bool IsPresetActive(std::string_view presetName) const;

    void AddEventListener(std::string_view eventName, IAudioEventListener& listener);
    void RemoveEventListener(IAudioEventListener& listener);

    /// Plays a clip directly (an audio source); answers its voice id.
    std::uint64_t PlayClip(std::shared_ptr<const AudioClip> clip, const std::string& bus, float volume, bool loop);
    bool IsVoicePlaying(std::uint64_t voiceId) { return m_mixer.Find(voiceId) != nullptr; }
    void StopVoice(std::uint64_t voiceId) { m_mixer.Stop(voiceId); }
    /// Live instances of the event (at object, or anywhere when null).
    int InstanceCount(std::string_view eventName, const Object* object = nullptr);

    /// Engine mixers whose exposed "<group>Volume" parameters (dB) gain the buses of that name.
    void AddMixer(AudioMixer& mixer);
    void RemoveMixer(AudioMixer& mixer);

    /// Seconds of audio played so far.
    double GetAudioClock() const { return static_cast<double>(m_samplesPlayed) / AUDIO_SAMPLE_RATE; }
    /// Headless: moves the simulated clock on by seconds (the frame clock does so every frame).
    void AdvanceClock(double seconds);
    /// Keeps every mixed sample from now on (headless capture), and the record.
    void StartCapture();
    /// Captures from now on and writes the mix as a WAV file to path when the run ends.
    void CaptureTo(std::string path);
    const std::vector<float>& Captured() const { return m_captured; }
    /// Whether samples reach a sound device.
    bool HasDevice() const { return m_device != nullptr; }

    /// The record's default limit: the entries of several minutes of busy play.
    static constexpr std::size_t DEFAULT_RECORD_LIMIT = 4096;
    /// Records from now on, keeping at most limit entries (the oldest half goes when it is full);
    /// 0 stops recording and drops the record.
    void KeepRecord(std::size_t limit = DEFAULT_RECORD_LIMIT);
    bool IsRecording() const { return m_recordLimit > 0; }
    /// The newest entries, oldest first; empty unless the record is kept.
    const std::vector<AudioRecordEntry>& Record() const { return m_record; }
    /// The names of the posts in the record, in order.
    std::vector<std::string> PostedEventNames() const;
    void ClearRecord() { m_record.clear(); }

    VoiceMixer& GetVoiceMixer() { return m_mixer; }

    void OnInput() override;
    void OnObjectDestroyed(Object& object) override;

private:
    struct Event
    {
        AudioEventDefinition definition;
        std::vector<std::shared_ptr<const AudioClip>> clips;
        std::size_t nextClip = 0;
    };
    struct Instance
    {
        std::string eventName;
        int objectId = 0;
        std::uint64_t voiceId = 0;
        float eventVolume = 1.0f;
        float volume = 1.0f;
        float eventPitch = 1.0f;
        float pitch = 1.0f;
        float parameterPitch = 1.0f;
        /// Parameters set at this instance's object, over the event's.
        std::map<std::string, float> parameters;
    };
    struct PendingNotification
    {
        AudioNotify notify;
        AudioNotification kind;
        AudioPlayInfo info;
        Ref<Object> object;
    };

    void Append(AudioRecordEntry::Kind kind, std::string_view eventName, std::string detail, float value,
                const Object* object);
    std::shared_ptr<const AudioClip> PickClip(Event& event);
    /// The instances the action reaches; ended ones are dropped first.
    std::vector<Instance*> InstancesOf(std::string_view eventName, const Object* object);
    void ApplyInstance(Instance& instance);
    /// Bends the instance's pitch after its own and its event's parameters.
    void ApplyParameters(Instance& instance);
    void UpdateBusGains();
    void Advance(std::size_t frames);
    void FeedDevice();
    void DeliverNotifications();

    Runtime& m_runtime;
    std::map<std::string, Event, std::less<>> m_events;
    std::map<std::string, std::map<std::string, float>, std::less<>> m_eventParameters;
    std::map<std::string, AudioPresetDefinition, std::less<>> m_presets;
    std::vector<std::string> m_activePresets;
    std::map<std::string, float> m_busMutes;
    std::vector<AudioMixer*> m_mixers;
    std::vector<Instance> m_instances;
    std::vector<std::pair<std::string, IAudioEventListener*>> m_listeners;
    std::vector<PendingNotification> m_notifications;
    std::vector<AudioRecordEntry> m_record;
    std::size_t m_recordLimit = 0;
    std::vector<std::string> m_reportedMissing;
    VoiceMixer m_mixer;
    Random m_random;
    std::unique_ptr<SdlAudioDevice> m_device;
    std::int64_t m_samplesPlayed = 0;
    std::vector<float> m_buffer;
    std::vector<float> m_captured;
    bool m_capturing = false;
    std::string m_capturePath;
};

/// The text of an action in the record ("Stop", "SetVolume", ...).
std::string_view AudioActionName(AudioAction action);

} // namespace engine
