#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/routines/CoroutineBody.h"

namespace engine
{
class GameObject;
}

namespace Vantu
{
class Coroutine;
}

/// Shortcuts that start a framework routine on a host object.
class GameObjectExtensions
{
public:
    /// On the game-wide time manager's default clock; null when no runner can be had.
    static std::shared_ptr<Vantu::Coroutine> RunGameCoroutine(engine::GameObject& host, Vantu::CoroutineBody enumerator,
                                                              std::optional<std::string> id = {});
    /// On the root clock, as RunCoroutine without a clock.
    static std::shared_ptr<Vantu::Coroutine>
    RunNetworkCoroutine(engine::GameObject& host, Vantu::CoroutineBody enumerator, std::optional<std::string> id = {});
};
