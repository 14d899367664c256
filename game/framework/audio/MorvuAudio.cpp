/*
 * Passes game events to the music engine through a per-run queue and answers questions about the
 * running engine. Posting and draining lock the same mutex, while the three getters ask the
 * registered engine and fall back to a neutral value without one.
 */
#include "framework/audio/MorvuAudio.h"

#include <mutex>

namespace
{
// The run's announcement queue.
struct AnnouncementQueue
{
    // Must be held for each access to announcements.
    std::mutex lock;
    std::vector<MorvuAudio::Announcement> announcements;
};

MorvuAudio* RunningEngine()
{
    return Vantu::SingletonRegistry::ResolveCurrent<MorvuAudio>();
}
} // namespace

void MorvuAudio::Announce(GameEventType type, double value)
{
    if (AnnouncementQueue* queue = Vantu::SingletonRegistry::CurrentValue<AnnouncementQueue>())
    {
        std::lock_guard<std::mutex> guard(queue->lock);
        queue->announcements.push_back({type, value});
    }
}

std::vector<MorvuAudio::Announcement> MorvuAudio::DrainAnnouncements()
{
    std::vector<Announcement> drained;
    if (AnnouncementQueue* queue = Vantu::SingletonRegistry::CurrentValue<AnnouncementQueue>())
    {
        std::lock_guard<std::mutex> guard(queue->lock);
        // Swapping takes the whole list without copying, so announcers wait only briefly; whatever
        // they add afterwards is left for the next drain.
        drained.swap(queue->announcements);
    }
    return drained;
}

bool MorvuAudio::isGameAudioTemporarilyMuted()
{
    const MorvuAudio* running = RunningEngine();
    return running != nullptr && running->IsVideoAdRunning();
}

float MorvuAudio::getSpeedFactor()
{
    const MorvuAudio* running = RunningEngine();
    return running != nullptr ? static_cast<float>(running->CurrentSpeed()) : 1.0f;
}

std::string MorvuAudio::GetMusicKeyTag()
{
    const MorvuAudio* running = RunningEngine();
    return running != nullptr ? running->CurrentKeyTag() : "A";
}
