#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/routines/CoroutineBody.h"
#include "framework/routines/Yield.h"

namespace Vantu
{

/// A routine of the framework's own scheduler: a body stepped once per frame on a clock, owned by
/// a host object (it ends when the host is gone). A routine is itself a wait: yielding it waits
/// for it to finish.
class Coroutine final : public Yield, public std::enable_shared_from_this<Coroutine>
{
public:
    using Clock = Managers::TimeManager::Clock;

    /// clock null: the runner's root clock. parent: the routine being stepped when this one started.
    Coroutine(engine::GameObject* host, CoroutineBody body, std::shared_ptr<Clock> clock,
              std::shared_ptr<Coroutine> parent, std::optional<std::string> id, std::optional<std::string> callerId);

    /// As a wait: finishes when the host is gone.
    void Update(const Clock& clock) override;
    /// Marks the routine finished; the runner drops it at its next step.
    void Stop() { m_isFinished = true; }
    /// One step on the routine's own clock, else the given one: checks the current wait, then
    /// advances the body. An exception ends the routine and is logged with its trace.
    void UpdateCoroutine(const Clock& clock);

    engine::GameObject* Host() const { return m_host.Get(); }
    const std::optional<std::string>& Id() const { return m_id; }
    const std::optional<std::string>& CallerId() const { return m_callerId; }
    const std::shared_ptr<Clock>& GetClock() const { return m_clock; }
    const std::shared_ptr<Coroutine>& Parent() const { return m_parent; }
    int YieldCount() const { return m_yieldCount; }
    /// The body's text form, e.g. "Game::Console::<Dump>".
    std::string ToString() const { return m_enumerator.ToString(); }

private:
    std::string Trace() const;

    engine::Ref<engine::GameObject> m_host;
    std::optional<std::string> m_id;
    std::optional<std::string> m_callerId;
    CoroutineBody m_enumerator;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<Coroutine> m_parent;
    int m_yieldCount = 0;
};

} // namespace Vantu
