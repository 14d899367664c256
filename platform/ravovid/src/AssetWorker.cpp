#include "AssetWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace ravovid
{
namespace
{
class Worker
{
public:
    ~Worker()
    {
        {
            std::lock_guard lock(m_lock);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
        {
            m_thread.join();
        }
    }

    void Run(std::function<void()> job)
    {
        std::lock_guard lock(m_lock);
        if (!m_thread.joinable())
        {
            m_thread = std::thread([this] { Loop(); });
        }
        m_jobs.push_back(std::move(job));
        m_changed.notify_all();
    }

    void WaitIdle()
    {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    }

private:
    void Loop()
    {
        std::unique_lock lock(m_lock);
        while (true)
        {
            m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
            {
                return;
            }
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            lock.unlock();
            job();
            lock.lock();
            m_busy = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

Worker& TheWorker()
{
    static Worker worker;
    return worker;
}
} // namespace

void AssetWorker::Run(std::function<void()> job)
{
    TheWorker().Run(std::move(job));
}

void AssetWorker::WaitIdle()
{
    TheWorker().WaitIdle();
}

} // namespace ravovid
