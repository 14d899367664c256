/*
 * Plays animations on numbered tracks and turns their times into a skeleton's pose. SetAnimation
 * puts an entry on a track, Update moves its time and reports events and finished cycles, and
 * Apply samples the timelines in track order. Handlers run in the middle of Update and may replace
 * or clear tracks, so each entry has a serial number that is checked after every report.
 */
#include "engine/skeleton/SkeletonAnimationState.h"

#include <algorithm>

#include "engine/core/Mathf.h"

namespace engine
{
namespace
{

// A huge step over a short loop reports at most this many cycles instead of spinning.
constexpr int MAX_CYCLES_PER_STEP = 1000;

// Keys must be sorted by time. Without keys it returns false and leaves out alone; before the
// first key and after the last it holds that key's value.
template <class T, class Lerp>
bool Sample(const std::vector<SkeletonKey<T>>& keys, float time, Lerp lerp, T& out)
{
    if (keys.empty())
    {
        return false;
    }
    if (time <= keys.front().time)
    {
        out = keys.front().value;
        return true;
    }
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        // For keys at 1 and 3, time 1.5 gives a factor of 0.25. Here a.time <= time < b.time
        // holds, so two keys at the same time never cause a division by zero.
        if (time < keys[i].time)
        {
            const SkeletonKey<T>& a = keys[i - 1];
            const SkeletonKey<T>& b = keys[i];
            out = lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
            return true;
        }
    }
    out = keys.back().value;
    return true;
}

Vector2 LerpVector(Vector2 a, Vector2 b, float t)
{
    return a + (b - a) * t;
}
float LerpFloat(float a, float b, float t)
{
    return a + (b - a) * t;
}
Color LerpColor(Color a, Color b, float t)
{
    return {LerpFloat(a.r, b.r, t), LerpFloat(a.g, b.g, t), LerpFloat(a.b, b.b, t), LerpFloat(a.a, b.a, t)};
}

} // namespace

// An unknown name or negative track returns null and leaves the track as it was. The returned
// entry belongs to the track and is valid until that track is replaced or cleared.
const TrackEntry* SkeletonAnimationState::SetAnimation(int track, const std::string& name, bool loop)
{
    const SkeletonAnimationData* animation = m_data->FindAnimation(name);
    if (!animation || track < 0)
    {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(track);
    if (m_tracks.size() <= index)
    {
        m_tracks.resize(index + 1);
    }
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->track = track;
    entry->loop = loop;
    // Restarting the same animation also takes a new serial, so the old and new playback can be
    // told apart.
    entry->serial = m_nextSerial++;
    m_tracks[index] = std::move(entry);
    return m_tracks[index].get();
}

const TrackEntry* SkeletonAnimationState::GetCurrent(int track) const
{
    return track >= 0 && static_cast<std::size_t>(track) < m_tracks.size()
               ? m_tracks[static_cast<std::size_t>(track)].get()
               : nullptr;
}

void SkeletonAnimationState::ClearTrack(int track)
{
    if (track >= 0 && static_cast<std::size_t>(track) < m_tracks.size())
    {
        m_tracks[static_cast<std::size_t>(track)].reset();
    }
}

void SkeletonAnimationState::ClearTracks()
{
    m_tracks.clear();
}

void SkeletonAnimationState::Update(float seconds)
{
    // The size is read again on each pass because a handler may add or clear tracks. Negative
    // steps count as zero, so time never runs backwards.
    for (std::size_t track = 0; track < m_tracks.size(); ++track)
    {
        UpdateTrack(track, std::max(0.0f, seconds));
    }
}

// Compares serials rather than addresses, since a new entry may be allocated where the old one
// was.
bool SkeletonAnimationState::StillPlaying(std::size_t track, std::uint64_t serial) const
{
    return track < m_tracks.size() && m_tracks[track] && m_tracks[track]->serial == serial;
}

void SkeletonAnimationState::UpdateTrack(std::size_t track, float seconds)
{
    TrackEntry* entry = m_tracks[track].get();
    // A finished one-shot stays on its track, so Apply goes on holding its last pose.
    if (!entry || (!entry->loop && entry->completedCycles > 0))
    {
        return;
    }
    const std::uint64_t serial = entry->serial;
    const float duration = entry->GetAnimationEnd();
    const std::vector<SkeletonEventData>& events = entry->animation->events;
    // The target may lie past the end. With duration 1, time 0.75 and a step of 1.5 it is 2.25, so
    // a loop completes twice and stops at 0.25.
    float target = entry->time + seconds;
    for (int cycle = 0; cycle < MAX_CYCLES_PER_STEP; ++cycle)
    {
        const float end = std::min(target, duration);
        // An event exactly at the end fires before the completion, and one at time 0 fires on the
        // first update, even with a zero step.
        while (entry->nextEvent < events.size() && events[entry->nextEvent].time <= end)
        {
            // Set before reporting, so handlers see the event's own time in their snapshot.
            entry->time = events[entry->nextEvent].time;
            ReportEvent(track, events[entry->nextEvent++]);
            if (!StillPlaying(track, serial))
            {
                return;
            }
        }
        entry->time = end;
        if (target < duration)
        {
            return;
        }
        ++entry->completedCycles;
        ReportComplete(track);
        // The order matters: a handler may have destroyed the entry, so entry->loop may be read
        // only once StillPlaying has confirmed it.
        if (!StillPlaying(track, serial) || !entry->loop)
        {
            return;
        }
        target -= duration;
        entry->time = 0.0f;
        entry->nextEvent = 0;
        // A loop of zero length would never use up the target, so it completes once per update.
        if (duration <= 0.0f)
        {
            return;
        }
    }
}

void SkeletonAnimationState::Apply(Skeleton& skeleton) const
{
    // Resetting first keeps bones that no timeline drives from holding values of an earlier
    // animation.
    skeleton.SetToSetupPose();
    for (const std::unique_ptr<TrackEntry>& entry : m_tracks)
    {
        if (!entry)
        {
            continue;
        }
        for (const SkeletonBoneTimeline& timeline : entry->animation->timelines)
        {
            // Keys are relative to the setup pose, not to lower tracks. With a setup rotation of
            // 10, a key of 30 gives 40, and a higher track keying 5 replaces that with 15.
            const BonePose setup = skeleton.GetSetupPose(timeline.bone);
            BonePose& pose = skeleton.GetLocalPose(timeline.bone);
            Vector2 offset;
            if (Sample(timeline.position, entry->time, LerpVector, offset))
            {
                pose.position = setup.position + offset;
            }
            float angle = 0.0f;
            if (Sample(timeline.rotation, entry->time, LerpFloat, angle))
            {
                pose.rotation = setup.rotation + angle;
            }
            Vector2 scale;
            if (Sample(timeline.scale, entry->time, LerpVector, scale))
            {
                // Scale keys are factors: a setup scale of 2 with a key of 0.5 gives 1.
                pose.scale = {setup.scale.x * scale.x, setup.scale.y * scale.y};
            }
            Color color;
            if (Sample(timeline.color, entry->time, LerpColor, color))
            {
                // A colour key is absolute and replaces the setup or skin colour.
                pose.color = color;
            }
        }
    }
    skeleton.UpdateWorldTransforms();
}

// Both handler lists draw ids from one counter, so RemoveHandler needs only the id. The shared
// pointer keeps a handler alive while it runs, even if it removes itself.
int SkeletonAnimationState::AddCompleteHandler(CompleteHandler handler)
{
    m_completeHandlers.push_back({m_nextHandlerId, std::make_shared<CompleteHandler>(std::move(handler))});
    return m_nextHandlerId++;
}

int SkeletonAnimationState::AddEventHandler(EventHandler handler)
{
    m_eventHandlers.push_back({m_nextHandlerId, std::make_shared<EventHandler>(std::move(handler))});
    return m_nextHandlerId++;
}

void SkeletonAnimationState::RemoveHandler(int id)
{
    std::erase_if(m_completeHandlers, [id](const auto& h) { return h.id == id; });
    std::erase_if(m_eventHandlers, [id](const auto& h) { return h.id == id; });
}

bool SkeletonAnimationState::IsRegistered(int id) const
{
    return std::any_of(m_completeHandlers.begin(), m_completeHandlers.end(),
                       [id](const auto& h) { return h.id == id; }) ||
           std::any_of(m_eventHandlers.begin(), m_eventHandlers.end(), [id](const auto& h) { return h.id == id; });
}

void SkeletonAnimationState::ReportEvent(std::size_t track, const SkeletonEventData& event)
{
    // A copy: handlers may add or remove handlers; one removed meanwhile is not called.
    const TrackEntry snapshot = *m_tracks[track];
    const std::vector<Handler<EventHandler>> handlers = m_eventHandlers;
    for (const Handler<EventHandler>& handler : handlers)
    {
        if (IsRegistered(handler.id))
        {
            (*handler.call)(snapshot, event);
        }
    }
}

void SkeletonAnimationState::ReportComplete(std::size_t track)
{
    // Copied because the first handler may replace the track; later handlers still get the entry
    // that finished. Its completedCycles already includes this cycle.
    const TrackEntry snapshot = *m_tracks[track];
    const std::vector<Handler<CompleteHandler>> handlers = m_completeHandlers;
    for (const Handler<CompleteHandler>& handler : handlers)
    {
        if (IsRegistered(handler.id))
        {
            (*handler.call)(snapshot);
        }
    }
}

} // namespace engine
