/*
 * Hands game events to the music engine through a queue that SingletonRegistry keeps as a value of
 * the run, made on first use by either method.
 */
#include "framework/kernel/MorvuAudio.h"

#include <mutex>

#include "framework/kernel/SingletonRegistry.h"

namespace
{
// The run's announcement queue.
struct AnnouncementQueue
{
    std::mutex lock;
    std::vector<MorvuAudio::Announcement> announcements;
};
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
        // Swapping with the empty vector takes the contents and empties the queue in one step
        // under the lock.
        drained.swap(queue->announcements);
    }
    return drained;
}
