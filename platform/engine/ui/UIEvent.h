#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine
{

/// A list of callbacks invoked in the order they were added. Listeners added or removed while it is
/// invoked take effect from the next invocation.
template <class... Args>
class UIEvent
{
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; answers a handle for RemoveListener.
    int AddListener(Listener listener)
    {
        m_listeners.emplace_back(++m_lastHandle, std::move(listener));
        return m_lastHandle;
    }
    /// Removes a listener by handle; unknown handles are ignored.
    void RemoveListener(int handle)
    {
        std::erase_if(m_listeners, [handle](const auto& entry) { return entry.first == handle; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    int GetListenerCount() const { return static_cast<int>(m_listeners.size()); }

    /// Calls every listener with the arguments.
    void Invoke(Args... args) const
    {
        const auto listeners = m_listeners;
        for (const auto& entry : listeners)
        {
            if (entry.second)
            {
                entry.second(args...);
            }
        }
    }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_lastHandle = 0;
};

} // namespace engine
