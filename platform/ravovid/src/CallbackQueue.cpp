#include "CallbackQueue.h"

#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>

namespace ravovid
{
namespace
{
struct Queue
{
    std::mutex mutex;
    std::deque<std::function<void()>> deliveries;
};

Queue& TheQueue()
{
    static Queue queue;
    return queue;
}
} // namespace

void CallbackQueue::Post(std::function<void()> delivery)
{
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.deliveries.push_back(std::move(delivery));
}

void CallbackQueue::Drain()
{
    std::deque<std::function<void()>> batch;
    {
        Queue& queue = TheQueue();
        std::lock_guard lock(queue.mutex);
        batch.swap(queue.deliveries);
    }
    for (auto& delivery : batch)
    {
        // One failing delivery must not swallow the ones after it.
        try
        {
            delivery();
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "ravovid: callback delivery failed: %s\n", error.what());
        }
    }
}

int CallbackQueue::Count()
{
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    return static_cast<int>(queue.deliveries.size());
}

void CallbackQueue::Clear()
{
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.deliveries.clear();
}

} // namespace ravovid
