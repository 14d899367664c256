#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "CallbackQueue.h"
#include "NativeObject.h"

namespace ravovid
{

/// The callback pointers a native object was connected with ("director_connect"), shared with its
/// queued deliveries, which read them when they run: an object connected to nothing since, or gone,
/// calls nothing back.
template <class... Callbacks>
class Director
{
public:
    void Connect(Callbacks... callbacks) { *m_slots = std::tuple<Callbacks...>(callbacks...); }
    /// The pointers connected now, for a delivery that calls one itself.
    const std::tuple<Callbacks...>& Current() const { return *m_slots; }

    /// Queues a call of the kind at the position for the next update. Texts go over as NUL-terminated
    /// copies, records as addresses valid for the call only.
    template <std::size_t Kind, class... Args>
    void Post(Args... args) const
    {
        CallbackQueue::Post([slots = std::weak_ptr<Slots>(m_slots), args...] {
            if (std::shared_ptr<Slots> live = slots.lock())
            {
                if (auto callback = std::get<Kind>(*live))
                {
                    callback(Pass(args)...);
                }
            }
        });
    }

private:
    using Slots = std::tuple<Callbacks...>;

    template <class T>
    static T Pass(T value)
    {
        return value;
    }
    static const char* Pass(const std::string& text) { return text.c_str(); }
    template <class Record>
    static void* Pass(const std::shared_ptr<Record>& record)
    {
        return static_cast<NativeObject*>(record.get());
    }

    std::shared_ptr<Slots> m_slots = std::make_shared<Slots>();
};

} // namespace ravovid
