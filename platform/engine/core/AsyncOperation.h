#pragma once

#include <functional>
#include <vector>

namespace engine
{

/// Work that completes later (a scene load, a web request). Routines can co_await it.
class AsyncOperation
{
public:
    using Callback = std::function<void(AsyncOperation&)>;

    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool IsDone() const { return m_done; }
    /// 0..1; 1 once done.
    float Progress() const { return m_done ? 1.0f : m_progress; }
    void SetProgress(float progress) { m_progress = progress; }
    /// Marks the operation done and calls the completion callbacks once; later calls are ignored.
    void Complete();
    /// Calls callback on completion (at once when already done).
    void AddCompletedCallback(Callback callback);

private:
    bool m_done = false;
    float m_progress = 0.0f;
    std::vector<Callback> m_completed;
};

} // namespace engine
