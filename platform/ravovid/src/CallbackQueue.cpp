/*
 * Collects callbacks from any thread and runs them when Drain is called. Each Drain runs the
 * tickers first, then takes everything queued as one batch and runs it with no queue lock held.
 * What a tick posts therefore goes out in the same Drain, while what a delivery posts waits for
 * the next.
 */
#include "CallbackQueue.h"

#include <cstdio>
#include <deque>
#include <exception>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace ravovid
{
namespace
{
struct Queue
{
    std::mutex mutex;
    std::deque<std::function<void()>> deliveries;
    std::function<void()> last;
    // Separate from the queue's mutex so that a tick, which runs with this one held, can still
    // call Post.
    std::mutex tickerMutex;
    std::vector<std::pair<const void*, std::function<void()>>> tickers;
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
    Queue& queue = TheQueue();
    {
        std::lock_guard lock(queue.tickerMutex);
        for (auto& [owner, tick] : queue.tickers)
        {
            tick();
        }
    }
    // The batch is a vector taken whole: a frame with nothing queued allocates nothing.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queue.mutex);
        if (queue.deliveries.empty())
        {
            return;
        }
        // Moving the batch out under the lock lets deliveries call Post, Count or Clear without
        // deadlock; a Clear made meanwhile does not stop this batch.
        batch.assign(std::make_move_iterator(queue.deliveries.begin()),
                     std::make_move_iterator(queue.deliveries.end()));
        queue.deliveries.clear();
        // A copy, since the batch is gone when Drain returns. After A and B have been taken,
        // RepeatLast queues B again.
        queue.last = batch.back();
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
    // Forgotten too, so RepeatLast does nothing until another batch has been taken.
    queue.last = nullptr;
}

void CallbackQueue::RepeatLast()
{
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    if (queue.last)
    {
        queue.deliveries.push_back(queue.last);
    }
}

} // namespace ravovid

namespace ravovid
{

void CallbackQueue::AddTicker(const void* owner, std::function<void()> tick)
{
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.tickerMutex);
    queue.tickers.emplace_back(owner, std::move(tick));
}

void CallbackQueue::RemoveTicker(const void* owner)
{
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.tickerMutex);
    // Drops all ticks of the owner. Taking the ticker lock waits out a pass running on another
    // thread, so the owner can be destroyed once this returns.
    std::erase_if(queue.tickers, [owner](const auto& ticker) { return ticker.first == owner; });
}

} // namespace ravovid
