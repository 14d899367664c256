#pragma once

#include <typeindex>
#include <unordered_map>

#include "engine/core/EngineServer.h"
#include "engine/core/Ref.h"

namespace engine
{
class Component;
}

namespace Vantu
{

/// The per-run state of every singleton type, kept beside the runtime so that a fresh runtime
/// (every test, every run) starts with no instances and no type closed by an earlier shutdown.
class SingletonRegistry final : public engine::EngineServer
{
public:
    struct State
    {
        engine::Ref<engine::Component> instance;
        /// Set once a game-scope instance was destroyed other than on purpose: no new instance.
        bool applicationIsQuitting = false;
        /// True only while DestroySingleton's teardown is under way.
        bool isBeingManuallyDestroyed = false;
    };

    /// The state of one singleton type, made empty on first use.
    State& Get(std::type_index type) { return m_states[type]; }

private:
    std::unordered_map<std::type_index, State> m_states;
};

} // namespace Vantu
