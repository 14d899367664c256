/*
 * Steps one routine: the current wait is updated on the routine's clock, and once it is finished
 * the body is resumed in the same step. Losing the host, reaching the end of the body or throwing
 * sets the finished flag, which the runner reads to drop the routine.
 */
#include "framework/routines/Coroutine.h"

#include <exception>

#include "engine/core/Log.h"

namespace Vantu
{

Coroutine::Coroutine(engine::GameObject* host, CoroutineBody body, std::shared_ptr<Clock> clock,
                     std::shared_ptr<Coroutine> parent, std::optional<std::string> id,
                     std::optional<std::string> callerId)
    : m_host(host),
      m_id(std::move(id)),
      m_callerId(std::move(callerId)),
      m_enumerator(std::move(body)),
      m_clock(std::move(clock)),
      m_parent(std::move(parent))
{}

// Only checks the host, because the runner already steps the body; advancing it here too would run
// it faster whenever another routine waits on it.
void Coroutine::Update(const Clock& /*clock*/)
{
    if (!m_host)
    {
        m_isFinished = true;
    }
}

void Coroutine::UpdateCoroutine(const Clock& clock)
{
    if (!m_host)
    {
        m_isFinished = true;
        return;
    }
    const Clock& ownClock = m_clock ? *m_clock : clock;
    // Returning before the wait is touched freezes both the wait and the body while the clock is
    // paused.
    if (ownClock.IsPaused())
    {
        return;
    }
    std::optional<std::string> failure;
    try
    {
        if (const auto& wait = m_enumerator.Current())
        {
            wait->Update(ownClock);
            if (!wait->IsFinished())
            {
                return;
            }
        }
        if (!m_enumerator.MoveNext())
        {
            m_isFinished = true;
        }
        // The resume that ends the body counts too: a body with two co_yields finishes with a
        // count of 3.
        ++m_yieldCount;
    }
    catch (const std::exception& exception)
    {
        failure = exception.what();
    }
    catch (...)
    {
        failure = "unknown exception";
    }
    if (failure)
    {
        // Only this routine ends; the scheduler goes on with the others.
        m_isFinished = true;
        engine::Log::Error("Coroutine exception: " + *failure + "\n\n" + m_id.value_or("") + "\n" + ToString() +
                           "\n\nCoroutine trace:\n" + Trace());
    }
}

std::string Coroutine::Trace() const
{
    std::string trace;
    for (const Coroutine* co = this; co != nullptr; co = co->m_parent.get())
    {
        const engine::GameObject* host = co->Host();
        trace += "  " + (host != nullptr ? host->GetName() : std::string("null")) + ": " + co->m_id.value_or("") + "\n";
    }
    return trace;
}

} // namespace Vantu
