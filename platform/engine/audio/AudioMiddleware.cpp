/*
 * Plays named events as mixer voices and records what was asked of it. LoadGroup fills the event
 * and preset tables; PostEvent turns an event into a voice and an instance, and later actions and
 * parameters find that instance again by event name and object. Bus gains are rebuilt from mutes,
 * active presets and the engine mixers. OnInput drives each frame: it ticks the mixers, refreshes
 * the gains, mixes at the pace of the sound device or else of the game clock, and last delivers
 * the notifications that PostEvent queued.
 */
#include "engine/audio/AudioMiddleware.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine
{
namespace
{
// How far the window's mix runs ahead of the device (about 90 ms).
constexpr std::size_t DEVICE_LEAD_SAMPLES = 2048;
// About 23 ms of sound at 22050 samples a second; four chunks fill an empty device queue up to the
// lead.
constexpr std::size_t MIX_CHUNK = 512;

float Clamp01(float value)
{
    // Both infinities and NaN give 0, so an infinite volume is silent and not full.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

float DecibelsToGain(float decibels)
{
    // Anything at or below -80 dB is full silence; above it, -20 dB gives 0.1 and 0 dB gives 1.
    return decibels <= -80.0f ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Per-instance parameters bend the pitch: a higher collision or a fuller bar sounds higher.
float ParameterPitch(std::string_view parameterName, float value)
{
    if (parameterName == "collision_height")
    {
        return 1.0f + 0.25f * std::clamp(value, -1.0f, 1.0f);
    }
    if (parameterName == "levelup_progress")
    {
        return 1.0f + 0.5f * Clamp01(value);
    }
    return 1.0f;
}
} // namespace

std::string_view AudioActionName(AudioAction action)
{
    switch (action)
    {
    case AudioAction::Stop: return "Stop";
    case AudioAction::Pause: return "Pause";
    case AudioAction::Unpause: return "Unpause";
    case AudioAction::SetVolume: return "SetVolume";
    case AudioAction::SetPitch: return "SetPitch";
    case AudioAction::SetSwitch: return "SetSwitch";
    case AudioAction::LoadAudio: return "LoadAudio";
    }
    return "Unknown";
}

// A device is opened only with a window and the real clock. In the other cases, or when opening
// fails, m_device stays null and OnInput advances the sound by the game clock. The seed comes from
// the options, so random clip picks can be repeated.
AudioMiddleware::AudioMiddleware(Runtime& runtime) : m_runtime(runtime), m_random(runtime.GetOptions().seed)
{
    if (!runtime.IsHeadless() && runtime.GetOptions().realClock)
    {
        std::string error;
        m_device = SdlAudioDevice::Open(AUDIO_SAMPLE_RATE, &error);
        if (m_device == nullptr)
        {
            Log::Warning("[Audio] No sound device, playing silently: " + error);
        }
    }
}

// The capture is held in memory and written only here, and only when CaptureTo gave a path;
// StartCapture alone leaves no file.
AudioMiddleware::~AudioMiddleware()
{
    if (m_capturePath.empty())
    {
        return;
    }
    const std::vector<std::uint8_t> wav = EncodeWav16(m_captured, AUDIO_SAMPLE_RATE);
    std::ofstream file(m_capturePath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // One check covers both a failed open and a failed write, since either leaves the stream in a
    // failed state.
    if (!file)
    {
        Log::Error("[Audio] Could not write the capture to " + m_capturePath);
    }
}

void AudioMiddleware::StartCapture()
{
    m_capturing = true;
    // A limit already set by the caller stays, because KeepRecord would replace it.
    if (!IsRecording())
    {
        KeepRecord();
    }
}

void AudioMiddleware::CaptureTo(std::string path)
{
    m_capturePath = std::move(path);
    StartCapture();
}

// A limit of 0 clears the record and turns recording off, as Append then returns at once. A
// smaller limit keeps the newest entries: 10 entries with a limit of 4 keep the last 4.
void AudioMiddleware::KeepRecord(std::size_t limit)
{
    m_recordLimit = limit;
    if (limit == 0)
    {
        m_record = {};
    }
    else if (m_record.size() > limit)
    {
        m_record.erase(m_record.begin(), m_record.end() - static_cast<std::ptrdiff_t>(limit));
    }
}

// An event or preset loaded again under the same name replaces the earlier one. Instances already
// playing keep the volume and pitch they copied when they were posted.
void AudioMiddleware::LoadGroup(const AudioGroupDescription& group,
                                const std::map<std::string, std::shared_ptr<const AudioClip>>& clips)
{
    for (const AudioEventDefinition& definition : group.events)
    {
        Event event;
        event.definition = definition;
        for (const std::string& clipName : definition.clips)
        {
            const auto clip = clips.find(clipName);
            if (clip != clips.end() && clip->second != nullptr)
            {
                event.clips.push_back(clip->second);
            }
            else if (std::find(m_reportedMissing.begin(), m_reportedMissing.end(), clipName) == m_reportedMissing.end())
            {
                // Remembered across events and groups, so a missing clip name is logged once.
                m_reportedMissing.push_back(clipName);
                Log::Warning("[Audio] Clip \"" + clipName + "\" of event \"" + definition.name +
                             "\" is missing; the event stays silent");
            }
        }
        // Stored even without a clip: HasEvent then says true, while a post of the event is
        // reported as not handled.
        m_events.insert_or_assign(definition.name, std::move(event));
    }
    for (const AudioPresetDefinition& preset : group.presets)
    {
        m_presets.insert_or_assign(preset.name, preset);
    }
}

bool AudioMiddleware::HasEvent(std::string_view eventName) const
{
    return m_events.find(eventName) != m_events.end();
}

std::vector<std::string> AudioMiddleware::EventNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, event] : m_events)
    {
        names.push_back(name);
    }
    return names;
}

void AudioMiddleware::Append(AudioRecordEntry::Kind kind, std::string_view eventName, std::string detail, float value,
                             const Object* object)
{
    if (m_recordLimit == 0)
    {
        return;
    }
    if (m_record.size() >= m_recordLimit)
    {
        // Dropping the older half at once spares an erase on each later append: with a limit of
        // 100 the next entry drops 50. The minimum of 1 matters for a limit of 1, whose half is 0.
        const std::size_t dropped = std::max<std::size_t>(1, m_recordLimit / 2);
        m_record.erase(m_record.begin(), m_record.begin() + static_cast<std::ptrdiff_t>(dropped));
    }
    AudioRecordEntry entry;
    entry.kind = kind;
    entry.time = GetAudioClock();
    entry.eventName = std::string(eventName);
    entry.detail = std::move(detail);
    entry.value = value;
    if (object != nullptr)
    {
        // The id and name are copied, so the entry stays readable after the object is gone.
        entry.objectId = object->GetInstanceID();
        entry.objectName = object->GetName();
    }
    m_record.push_back(std::move(entry));
}

std::shared_ptr<const AudioClip> AudioMiddleware::PickClip(Event& event)
{
    if (event.clips.empty())
    {
        return nullptr;
    }
    switch (event.definition.selection)
    {
    case ClipSelection::Random:
        return event.clips[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(event.clips.size())))];
    // The counter belongs to the event and is shared by all objects that post it; three clips play
    // as 0, 1, 2, 0.
    case ClipSelection::Sequence: return event.clips[event.nextClip++ % event.clips.size()];
    case ClipSelection::One: break;
    }
    return event.clips.front();
}

void AudioMiddleware::PostEvent(std::string_view eventName, Object* object)
{
    PostEvent(eventName, object, 1.0f, 1.0f, nullptr);
}

void AudioMiddleware::PostEvent(std::string_view eventName, Object* object, float volume, float pitch,
                                AudioNotify notify)
{
    // Recorded before the lookup, so posts of unknown events show up too.
    Append(AudioRecordEntry::Kind::Post, eventName, "", Clamp01(volume), object);
    bool handled = false;
    const auto found = m_events.find(eventName);
    if (found != m_events.end())
    {
        Event& event = found->second;
        if (std::shared_ptr<const AudioClip> clip = PickClip(event))
        {
            Instance instance;
            instance.eventName = std::string(eventName);
            instance.objectId = object != nullptr ? object->GetInstanceID() : 0;
            // The event's own volume and pitch are kept apart from the caller's, so that SetVolume
            // and SetPitch later replace only the caller's part.
            instance.eventVolume = event.definition.volume;
            instance.volume = Clamp01(volume);
            instance.eventPitch = event.definition.pitch;
            instance.pitch = std::isfinite(pitch) && pitch > 0.0f ? pitch : 1.0f;
            Voice voice;
            voice.clip = std::move(clip);
            voice.bus = event.definition.bus;
            voice.loop = event.definition.loop;
            if (event.definition.lengthSeconds > 0.0)
            {
                // A length of 2.5 seconds gives 55125 samples.
                voice.samplesLeft = std::llround(event.definition.lengthSeconds * AUDIO_SAMPLE_RATE);
            }
            instance.voiceId = m_mixer.Play(std::move(voice));
            // Must follow Play: the voice gets its gain and pitch here, looked up in the mixer by
            // the new id. Values set earlier for the whole event also reach the instance this way.
            ApplyParameters(instance);
            m_instances.push_back(std::move(instance));
            handled = true;
        }
    }
    // Listeners hear of the post even when nothing plays. The list is walked in place, so a
    // callback must not add or remove listeners.
    for (const auto& [name, listener] : m_listeners)
    {
        if (name == eventName)
        {
            listener->OnAudioEventPosted(name, object);
        }
    }
    if (notify)
    {
        // The callback waits for DeliverNotifications and doesn't run inside this call; whether
        // the event was handled is settled now.
        PendingNotification pending;
        pending.notify = std::move(notify);
        pending.kind = handled ? AudioNotification::Played : AudioNotification::PlayedButNotHandled;
        pending.info = {std::string(eventName), object != nullptr ? object->GetInstanceID() : 0};
        pending.object = object;
        m_notifications.push_back(std::move(pending));
    }
}

// Drops instances whose voice has left the mixer, then collects the matches, oldest first; a null
// object matches every object. The pointers lead into m_instances, so use them before the next
// post or the next call of this method.
std::vector<AudioMiddleware::Instance*> AudioMiddleware::InstancesOf(std::string_view eventName, const Object* object)
{
    std::erase_if(m_instances, [this](const Instance& instance) { return m_mixer.Find(instance.voiceId) == nullptr; });
    std::vector<Instance*> found;
    for (Instance& instance : m_instances)
    {
        if (instance.eventName == eventName && (object == nullptr || instance.objectId == object->GetInstanceID()))
        {
            found.push_back(&instance);
        }
    }
    return found;
}

int AudioMiddleware::InstanceCount(std::string_view eventName, const Object* object)
{
    return static_cast<int>(InstancesOf(eventName, object).size());
}

void AudioMiddleware::ApplyInstance(Instance& instance)
{
    if (Voice* voice = m_mixer.Find(instance.voiceId))
    {
        // An event volume of 0.5 and an instance volume of 0.8 give a gain of 0.4; bus gains are
        // handed to the mixer separately.
        voice->gain = instance.eventVolume * instance.volume;
        voice->pitch = instance.eventPitch * instance.pitch * instance.parameterPitch;
    }
}

void AudioMiddleware::ApplyParameters(Instance& instance)
{
    // The instance's own values first: insert keeps them over the event's.
    std::map<std::string, float> values = instance.parameters;
    if (const auto event = m_eventParameters.find(instance.eventName); event != m_eventParameters.end())
    {
        values.insert(event->second.begin(), event->second.end());
    }
    // Starting again from 1 keeps repeated calls from piling up the bend.
    instance.parameterPitch = 1.0f;
    for (const auto& [name, value] : values)
    {
        instance.parameterPitch *= ParameterPitch(name, value);
    }
    ApplyInstance(instance);
}

void AudioMiddleware::PostAction(std::string_view eventName, AudioAction action, const AudioActionParameter& parameter,
                                 Object* object)
{
    const float* number = std::get_if<float>(&parameter);
    // A missing or non-finite number counts as 0, which silences the instances on SetVolume but
    // leaves the pitch alone on SetPitch.
    const float value = number != nullptr && std::isfinite(*number) ? *number : 0.0f;
    std::string detail(AudioActionName(action));
    if (const std::string* text = std::get_if<std::string>(&parameter))
    {
        detail += " " + *text;
    }
    Append(AudioRecordEntry::Kind::Action, eventName, std::move(detail), value, object);
    for (Instance* instance : InstancesOf(eventName, object))
    {
        // InstancesOf has just dropped the instances without a voice, so the pause case can use
        // the pointer unchecked.
        Voice* voice = m_mixer.Find(instance->voiceId);
        switch (action)
        {
        case AudioAction::Stop: m_mixer.Stop(instance->voiceId); break;
        case AudioAction::Pause:
        case AudioAction::Unpause: voice->paused = action == AudioAction::Pause; break;
        case AudioAction::SetVolume:
            instance->volume = Clamp01(value);
            ApplyInstance(*instance);
            break;
        case AudioAction::SetPitch:
            instance->pitch = value > 0.0f ? value : instance->pitch;
            ApplyInstance(*instance);
            break;
        // These two leave only their entry in the record and don't touch the voice.
        case AudioAction::SetSwitch:
        case AudioAction::LoadAudio: break;
        }
    }
}

void AudioMiddleware::SetParameter(std::string_view eventName, std::string_view parameterName, float value,
                                   const Object* object)
{
    const float safe = std::isfinite(value) ? value : 0.0f;
    Append(AudioRecordEntry::Kind::Parameter, eventName, std::string(parameterName), safe, object);
    if (parameterName == "mute_music")
    {
        // The value is used as a gain, whatever event or object was named: 0 silences the bus and
        // 1 leaves it open.
        m_busMutes["music"] = Clamp01(safe);
    }
    else if (parameterName == "mute_sfx")
    {
        m_busMutes["sfx"] = Clamp01(safe);
    }
    else if (parameterName == "low_pass" && eventName == "event/music_low_pass")
    {
        m_mixer.SetBusLowPass("music", safe > 0.0f);
    }
    UpdateBusGains();
    const std::string name(parameterName);
    if (object == nullptr)
    {
        // Kept even when nothing is playing, so that instances posted later pick it up.
        m_eventParameters[std::string(eventName)][name] = safe;
    }
    for (Instance* instance : InstancesOf(eventName, object))
    {
        if (object != nullptr)
        {
            instance->parameters[name] = safe;
        }
        else
        {
            // An instance's own value would win over the event's in ApplyParameters, so it has to
            // go for the new event-wide value to take effect.
            instance->parameters.erase(name);
        }
        ApplyParameters(*instance);
    }
}

// Looks for a value set on the object's instances, the newest first, then for the event-wide
// value, and gives 0 when neither exists.
float AudioMiddleware::GetParameter(std::string_view eventName, std::string_view parameterName, const Object* object)
{
    const std::string name(parameterName);
    if (object != nullptr)
    {
        const std::vector<Instance*> instances = InstancesOf(eventName, object);
        for (auto it = instances.rbegin(); it != instances.rend(); ++it)
        {
            if (const auto own = (*it)->parameters.find(name); own != (*it)->parameters.end())
            {
                return own->second;
            }
        }
    }
    const auto found = m_eventParameters.find(eventName);
    if (found == m_eventParameters.end())
    {
        return 0.0f;
    }
    const auto value = found->second.find(name);
    return value != found->second.end() ? value->second : 0.0f;
}

bool AudioMiddleware::HasPreset(std::string_view presetName) const
{
    return m_presets.find(presetName) != m_presets.end();
}

void AudioMiddleware::AddPreset(std::string_view presetName)
{
    Append(AudioRecordEntry::Kind::Preset, presetName, "add", 0.0f, nullptr);
    // Only known presets become active, which lets UpdateBusGains use its lookup unchecked. A
    // second add changes nothing, so a single remove ends the preset.
    if (HasPreset(presetName) && !IsPresetActive(presetName))
    {
        m_activePresets.emplace_back(presetName);
        UpdateBusGains();
    }
}

void AudioMiddleware::RemovePreset(std::string_view presetName)
{
    Append(AudioRecordEntry::Kind::Preset, presetName, "remove", 0.0f, nullptr);
    std::erase(m_activePresets, std::string(presetName));
    UpdateBusGains();
}

bool AudioMiddleware::IsPresetActive(std::string_view presetName) const
{
    return std::find(m_activePresets.begin(), m_activePresets.end(), presetName) != m_activePresets.end();
}

void AudioMiddleware::AddEventListener(std::string_view eventName, IAudioEventListener& listener)
{
    // The listener is held by address and must be removed before it is destroyed. It may be added
    // for several events; RemoveEventListener drops all of its entries.
    m_listeners.emplace_back(std::string(eventName), &listener);
}

void AudioMiddleware::RemoveEventListener(IAudioEventListener& listener)
{
    std::erase_if(m_listeners, [&listener](const auto& entry) { return entry.second == &listener; });
}

// Plays outside the event system: there is no instance and no record entry, so actions and
// parameters can't reach the voice, and the returned id is the handle to it.
std::uint64_t AudioMiddleware::PlayClip(std::shared_ptr<const AudioClip> clip, const std::string& bus, float volume,
                                        bool loop)
{
    Voice voice;
    voice.clip = std::move(clip);
    voice.bus = bus;
    voice.gain = Clamp01(volume);
    voice.loop = loop;
    return m_mixer.Play(std::move(voice));
}

void AudioMiddleware::AddMixer(AudioMixer& mixer)
{
    // A mixer listed twice would have its decibels multiplied into the gains twice.
    if (std::find(m_mixers.begin(), m_mixers.end(), &mixer) == m_mixers.end())
    {
        m_mixers.push_back(&mixer);
    }
    UpdateBusGains();
}

void AudioMiddleware::RemoveMixer(AudioMixer& mixer)
{
    std::erase(m_mixers, &mixer);
    UpdateBusGains();
}

// Rebuilds the gains from scratch, so removing a mute, preset or mixer needs no undo. For the
// music bus, a mute value of 1, a preset gain of 0.5 and -20 dB from a mixer give 0.05.
void AudioMiddleware::UpdateBusGains()
{
    std::map<std::string, float> gains;
    for (const char* bus : {"music", "sfx"})
    {
        gains[bus] = 1.0f;
    }
    for (const auto& [bus, mute] : m_busMutes)
    {
        gains[bus] *= mute;
    }
    for (const std::string& name : m_activePresets)
    {
        for (const auto& [bus, gain] : m_presets.find(name)->second.busGains)
        {
            gains[bus] *= gain;
        }
    }
    for (const AudioMixer* mixer : m_mixers)
    {
        for (const auto& group : mixer->GetGroups())
        {
            // A group named "Music" is read from the parameter "MusicVolume" and applied to the
            // bus "music"; a group without such a parameter changes nothing.
            if (std::optional<float> decibels = mixer->GetFloat(group->GetName() + "Volume"))
            {
                gains[LowerCase(group->GetName())] *= DecibelsToGain(*decibels);
            }
        }
    }
    for (const auto& [bus, gain] : gains)
    {
        m_mixer.SetBusGain(bus, gain);
    }
}

// Samples are mixed only when a capture or a device takes them; otherwise the mixer just moves its
// voices on, so they still end on time.
void AudioMiddleware::Advance(std::size_t frames)
{
    if (m_capturing || m_device != nullptr)
    {
        m_buffer.resize(frames);
        m_mixer.Mix(m_buffer);
        if (m_capturing)
        {
            m_captured.insert(m_captured.end(), m_buffer.begin(), m_buffer.end());
        }
        if (m_device != nullptr)
        {
            m_device->Push(m_buffer);
        }
    }
    else
    {
        m_mixer.Advance(frames);
    }
}

void AudioMiddleware::AdvanceClock(double seconds)
{
    // With a device, FeedDevice sets the pace. The negated comparison also turns away NaN.
    if (m_device != nullptr || !(seconds > 0.0))
    {
        return;
    }
    const auto target = m_samplesPlayed + std::llround(seconds * AUDIO_SAMPLE_RATE);
    while (m_samplesPlayed < target)
    {
        // Pieces of at most 4096 bound the mix buffer after a long frame: one second, 22050
        // samples, takes five full pieces and one of 1570.
        const auto frames = static_cast<std::size_t>(std::min<std::int64_t>(target - m_samplesPlayed, 4096));
        Advance(frames);
        m_samplesPlayed += static_cast<std::int64_t>(frames);
    }
}

void AudioMiddleware::FeedDevice()
{
    // The device's own count becomes the play position, so the position follows what was heard and
    // not what was mixed ahead.
    m_samplesPlayed = m_device->Played();
    // With 1000 samples queued, three chunks bring the queue to 2536. The loop ends because
    // Advance pushes each chunk to the device.
    while (m_device->Queued() < DEVICE_LEAD_SAMPLES)
    {
        Advance(MIX_CHUNK);
    }
}

void AudioMiddleware::OnInput()
{
    // Mixers tick before the gains are read, so a volume that changes this frame is already heard
    // in this frame's mix.
    for (AudioMixer* mixer : m_mixers)
    {
        mixer->Tick(m_runtime.GetTime().UnscaledDeltaTime());
    }
    UpdateBusGains();
    if (m_device != nullptr)
    {
        FeedDevice();
    }
    else
    {
        const double now = m_runtime.GetTime().RealtimeSinceStartupAsDouble();
        // Passing the gap to the audio clock, not the frame time, lets the sound catch up and
        // keeps rounding from adding up.
        AdvanceClock(now - GetAudioClock());
    }
    DeliverNotifications();
}

void AudioMiddleware::DeliverNotifications()
{
    std::vector<PendingNotification> due;
    // A callback may post again; its notification lands in the emptied member list and waits for
    // the next frame, leaving this loop undisturbed.
    due.swap(m_notifications);
    for (PendingNotification& pending : due)
    {
        Append(AudioRecordEntry::Kind::Notification, pending.info.eventName,
               pending.kind == AudioNotification::Played ? "Played" : "PlayedButNotHandled", 0.0f,
               pending.object.Get());
        // The info pointer refers to the local list and is valid only during the call.
        pending.notify(pending.kind, pending.info.eventName, &pending.info, pending.object.Get());
    }
}

void AudioMiddleware::OnObjectDestroyed(Object& object)
{
    // Compares addresses only, and drops the mixer before UpdateBusGains or OnInput can reach it
    // again. Voices posted for a destroyed object play on.
    std::erase_if(m_mixers,
                  [&object](const AudioMixer* mixer) { return static_cast<const Object*>(mixer) == &object; });
}

std::vector<std::string> AudioMiddleware::PostedEventNames() const
{
    std::vector<std::string> names;
    // Built from the record, so posts that were trimmed or never recorded are absent, and repeated
    // posts appear once for each time.
    for (const AudioRecordEntry& entry : m_record)
    {
        if (entry.kind == AudioRecordEntry::Kind::Post)
        {
            names.push_back(entry.eventName);
        }
    }
    return names;
}

} // namespace engine
