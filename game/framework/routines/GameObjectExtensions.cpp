/*
 * Two thin entry points that hand a routine body to CoroutineExtensions::RunCoroutine and differ
 * in the clock: one passes the time manager's default clock, the other takes the overload without
 * a clock argument.
 */
#include "framework/routines/GameObjectExtensions.h"

#include "framework/kernel/TimeManager.h"
#include "framework/routines/CoroutineExtensions.h"

std::shared_ptr<Vantu::Coroutine> GameObjectExtensions::RunGameCoroutine(engine::GameObject& host,
                                                                         Vantu::CoroutineBody enumerator,
                                                                         std::optional<std::string> id)
{
    Vantu::Managers::TimeManager* time = Vantu::Managers::TimeManager::Instance();
    // Without a time manager the clock passed on is null, and RunCoroutine decides what that means
    // for the routine.
    return Vantu::CoroutineExtensions::RunCoroutine(host, std::move(enumerator),
                                                    time != nullptr ? time->DefaultClock() : nullptr, std::move(id));
}

std::shared_ptr<Vantu::Coroutine> GameObjectExtensions::RunNetworkCoroutine(engine::GameObject& host,
                                                                            Vantu::CoroutineBody enumerator,
                                                                            std::optional<std::string> id)
{
    return Vantu::CoroutineExtensions::RunCoroutine(host, std::move(enumerator), std::move(id));
}
