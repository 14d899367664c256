#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/core/EngineServer.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeKey.h"

namespace Vantu
{

/// The one home of the game's singletons, kept beside the runtime so that a fresh runtime (every
/// test, every run) starts with no instances, no switches set and no type closed by an earlier
/// shutdown. It keeps, per key type:
/// - the registered instance: a singleton type's own instance, or the implementation of an
///   interface that a lower folder declares and a higher one implements (audio, the backend
///   login); a weak entry that reads null once its object is destroyed;
/// - optionally a provider that answers the key when nothing is registered (content wires the
///   objects that are made on first use this way);
/// - the run's values: per-run state that the frame loop does not drive (a static facade's switch,
///   cache or queue, a shared store, a hand-over from the harness), owned by the registry. State
///   with frame hooks is an engine server instead.
/// Main thread only, like the runtime.
class SingletonRegistry final : public engine::EngineServer
{
public:
    explicit SingletonRegistry(engine::Runtime& runtime) : m_runtime(runtime) {}

    struct State
    {
        /// The registered instance; null once its object is destroyed.
        engine::Ref<engine::Object> instance;
        /// The same instance as the key type, valid while instance is alive.
        void* target = nullptr;
        /// Answers the key while nothing is registered; may be empty.
        std::function<void*()> provider;
        /// Set once a game-scope instance was destroyed other than on purpose: no new instance.
        bool applicationIsQuitting = false;
        /// True only while DestroySingleton's teardown is under way.
        bool isBeingManuallyDestroyed = false;
    };

    /// The registry of the runtime, made on first use.
    static SingletonRegistry& Of(engine::Runtime& runtime) { return runtime.GetServer<SingletonRegistry>(); }
    /// The registry of the current runtime; null without a running game.
    static SingletonRegistry* Current()
    {
        engine::Runtime* runtime = engine::Runtime::Current();
        return runtime != nullptr ? &Of(*runtime) : nullptr;
    }

    /// The state of Key, made empty on first use.
    template <class Key>
    State& Get()
    {
        return m_states[engine::TypeKeyOf<Key>()];
    }

    /// Makes instance the one registered under Key (a type, or an interface the instance
    /// implements) until its object is destroyed; null forgets the entry.
    template <class Key, class T>
    void Register(T* instance)
    {
        State& state = Get<Key>();
        state.instance = static_cast<engine::Object*>(instance);
        state.target = static_cast<Key*>(instance);
    }
    /// Forgets the instance registered under Key.
    template <class Key>
    void Forget()
    {
        State& state = Get<Key>();
        state.instance = nullptr;
        state.target = nullptr;
    }
    /// The live instance registered under Key, else null.
    template <class Key>
    Key* Find()
    {
        const auto it = m_states.find(engine::TypeKeyOf<Key>());
        return it != m_states.end() && it->second.instance ? static_cast<Key*>(it->second.target) : nullptr;
    }
    /// Makes provider answer Resolve<Key>() while nothing is registered under Key.
    template <class Key>
    void SetProvider(std::function<Key*()> provider)
    {
        Get<Key>().provider = [provider = std::move(provider)]() -> void* { return provider(); };
    }
    /// The live registered instance of Key, else what its provider answers, else null.
    template <class Key>
    Key* Resolve()
    {
        if (Key* found = Find<Key>())
        {
            return found;
        }
        const auto it = m_states.find(engine::TypeKeyOf<Key>());
        return it != m_states.end() && it->second.provider ? static_cast<Key*>(it->second.provider()) : nullptr;
    }
    /// Resolve<Key>() in the current runtime; null without a running game.
    template <class Key>
    static Key* ResolveCurrent()
    {
        SingletonRegistry* registry = Current();
        return registry != nullptr ? registry->Resolve<Key>() : nullptr;
    }

    /// The run's one T, made on first use (from the runtime when T takes one) and destroyed with
    /// the runtime.
    template <class T>
    T& Value()
    {
        std::shared_ptr<void>& slot = m_values[engine::TypeKeyOf<T>()];
        if (slot == nullptr)
        {
            if constexpr (std::is_constructible_v<T, engine::Runtime&>)
            {
                slot = std::make_shared<T>(m_runtime);
            }
            else
            {
                slot = std::make_shared<T>();
            }
        }
        return *static_cast<T*>(slot.get());
    }
    /// The run's T if it was made, else null.
    template <class T>
    T* FindValue() const
    {
        const auto it = m_values.find(engine::TypeKeyOf<T>());
        return it != m_values.end() ? static_cast<T*>(it->second.get()) : nullptr;
    }
    /// The current runtime's T (made on first use); null without a running game.
    template <class T>
    static T* CurrentValue()
    {
        SingletonRegistry* registry = Current();
        return registry != nullptr ? &registry->Value<T>() : nullptr;
    }
    /// The runtime's T if the registry and the value exist (null runtime: none); never makes either.
    template <class T>
    static T* FindValueIn(const engine::Runtime* runtime)
    {
        const SingletonRegistry* registry = runtime != nullptr ? runtime->FindServer<SingletonRegistry>() : nullptr;
        return registry != nullptr ? registry->FindValue<T>() : nullptr;
    }
    /// FindValueIn of the current runtime.
    template <class T>
    static T* FindCurrentValue()
    {
        return FindValueIn<T>(engine::Runtime::Current());
    }

private:
    engine::Runtime& m_runtime;
    // Keyed by a per-type address: lookups run every frame, and hashing a type's name cost more than
    // the lookups themselves.
    std::unordered_map<engine::TypeKey, State> m_states;
    std::unordered_map<engine::TypeKey, std::shared_ptr<void>> m_values;
};

} // namespace Vantu
