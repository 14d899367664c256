/*
 * Runs completion callbacks in the order they were added, or immediately for latecomers.
 */
#include "engine/core/AsyncOperation.h"

#include <utility>

namespace engine
{

void AsyncOperation::Complete()
{
    if (m_done)
    {
        return;
    }
    m_done = true;
    m_progress = 1.0f;
    // With m_done already set, a callback added during the loop runs at once and never touches
    // this list.
    std::vector<Callback> callbacks = std::move(m_completed);
    m_completed.clear();
    for (auto& callback : callbacks)
    {
        callback(*this);
    }
}

void AsyncOperation::AddCompletedCallback(Callback callback)
{
    if (m_done)
    {
        callback(*this);
        return;
    }
    m_completed.push_back(std::move(callback));
}

} // namespace engine
