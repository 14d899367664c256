#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/Debug.h"

namespace Vantu
{

/// A named event channel asset, raised with or without a payload. Listeners are called from the
/// last registered to the first, then OnEvent. A channel named like a built-in channel (the asset
/// "Events/" + its name, created before it) also delivers every raise to the built-in one's
/// listeners, first.
class GameEvent : public engine::Asset
{
public:
    /// A code-level subscriber called after the listeners.
    std::function<void()> OnEvent;

    /// Raises without payload.
    void Raise(const engine::Object* caller);
    /// Raises with a payload that lives for the raise. A CallbackData that reaches no listener
    /// logs an error, since its raiser would wait for ever.
    template <class T>
    void Raise(const engine::Object* caller, T& data)
    {
        const int reached = RaiseWith(caller, [&data](GameEventListener& listener, const engine::Object* from) {
            listener.OnEventRaised(from, data);
        });
        if constexpr (std::is_base_of_v<TamselMeta::CallbackData, T>)
        {
            if (reached == 0 && !OnEvent)
            {
                Debug::LogError("[GameEvent] " + GetName() +
                                    " raised with CallbackData but nothing listens: it will never complete",
                                true);
            }
        }
    }

    /// Appends a listener; one added during a raise is first called by the next raise.
    void RegisterListener(GameEventListener& listener);
    /// Removes a listener; during a raise the removal waits until the raise ends, so listeners
    /// not yet reached are still called.
    void UnregisterListener(GameEventListener& listener);
    int ListenerCount() const;

    /// Empties the lists and finds the built-in channel of the same name.
    void OnEnable() override;

private:
    friend class GameEventListener;
    using Deliver = std::function<void(GameEventListener&, const engine::Object*)>;

    /// Delivers to the built-in channel's listeners, then this channel's, then OnEvent; answers
    /// how many listeners were reached.
    int RaiseWith(const engine::Object* caller, const Deliver& deliver);
    /// Walks this channel's listeners from the last to the first; answers how many were reached.
    int DeliverToListeners(const engine::Object* caller, const Deliver& deliver);
    void BeginRaise() { ++m_processingDepth; }
    void EndRaise();
    /// Drops a listener that is being destroyed, at once: it must not be called again.
    void ForgetListener(GameEventListener& listener);

    std::vector<GameEventListener*> m_listeners;
    std::vector<GameEventListener*> m_removeListeners;
    // A depth rather than a switch: removals wait for the outermost of nested raises.
    int m_processingDepth = 0;
    engine::Ref<GameEvent> m_originalGameEvent;
};

} // namespace Vantu
