/*
 * Passes announcements through one static queue under a lock; draining swaps the whole queue out,
 * so order is kept and the lock is held briefly.
 */
#include "audio/MorvuAudio.h"

std::mutex MorvuAudio::s_lock;
std::vector<MorvuAudio::Announcement> MorvuAudio::s_queue;

void MorvuAudio::Announce(GameEventType type, double value)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_queue.push_back({type, value});
}

std::vector<MorvuAudio::Announcement> MorvuAudio::DrainAnnouncements()
{
    std::lock_guard<std::mutex> guard(s_lock);
    std::vector<Announcement> drained;
    drained.swap(s_queue);
    return drained;
}
