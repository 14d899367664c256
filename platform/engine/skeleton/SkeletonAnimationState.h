#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Skeleton.h"

namespace engine
{

/// What plays on one track.
struct TrackEntry
{
    const SkeletonAnimationData* animation = nullptr;
    int track = 0;
    bool loop = false;
    /// Seconds into the current cycle.
    float time = 0.0f;
    /// Cycles finished so far (a one-shot stops after the first).
    int completedCycles = 0;
    /// Next event of the current cycle to report.
    std::size_t nextEvent = 0;
    /// Distinguishes this entry from a later one on the same track.
    std::uint64_t serial = 0;

    float GetAnimationEnd() const { return animation ? animation->duration : 0.0f; }
};

/// Numbered tracks of playing animations. Advancing reports, per track, the events passed in time
/// order (each once, also when one long step passes several cycles) and a completion per finished
/// cycle, an event at the very end before that cycle's completion. Handlers may change the tracks:
/// a track whose entry was replaced stops reporting for the rest of the step.
class SkeletonAnimationState
{
public:
    using CompleteHandler = std::function<void(const TrackEntry&)>;
    using EventHandler = std::function<void(const TrackEntry&, const SkeletonEventData&)>;

    explicit SkeletonAnimationState(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}

    /// Plays the named animation on the track from its start; null (nothing changed) when unknown.
    const TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    /// The track's entry, or null.
    const TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    /// The highest track index that has an entry, -1 when none.
    int GetTrackCount() const { return static_cast<int>(m_tracks.size()); }

    /// Advances every track by `seconds` (0 reports what lies at the entries' current times).
    void Update(float seconds);
    /// Poses the skeleton: the setup pose, then every track in ascending order.
    void Apply(Skeleton& skeleton) const;

    /// Handlers are called in the order added, once per report; the id removes one.
    int AddCompleteHandler(CompleteHandler handler);
    int AddEventHandler(EventHandler handler);
    void RemoveHandler(int id);

private:
    template <class F>
    struct Handler
    {
        int id = 0;
        std::shared_ptr<F> call;
    };

    void UpdateTrack(std::size_t track, float seconds);
    /// Whether the track still holds the entry with this serial after a report.
    bool StillPlaying(std::size_t track, std::uint64_t serial) const;
    void ReportEvent(std::size_t track, const SkeletonEventData& event);
    void ReportComplete(std::size_t track);
    bool IsRegistered(int id) const;

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<std::unique_ptr<TrackEntry>> m_tracks;
    std::vector<Handler<CompleteHandler>> m_completeHandlers;
    std::vector<Handler<EventHandler>> m_eventHandlers;
    std::uint64_t m_nextSerial = 1;
    int m_nextHandlerId = 1;
};

} // namespace engine
