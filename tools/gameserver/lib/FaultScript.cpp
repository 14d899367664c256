/*
 * Holds the scripted faults, the request log and the held answers behind one mutex, so that
 * request handlers and control routes can use them from different threads. Faults leave the queue
 * in the order they came, one for each `Next`.
 */
#include "FaultScript.h"

#include "BoundedJson.h"

namespace gameserver
{

Fault Fault::FromJson(const nlohmann::json& json)
{
    Fault fault;
    fault.delayMillis = json.value("delayMillis", 0);
    fault.status = json.value("status", 0);
    fault.body = json.value("body", "");
    fault.drop = json.value("drop", false);
    fault.refuse = json.value("refuse", false);
    fault.omit = json.value("omit", std::vector<std::string>{});
    if (json.contains("lastOperationId"))
    {
        fault.lastOperationId = json["lastOperationId"].get<int>();
    }
    fault.hold = json.value("hold", false);
    return fault;
}

void FaultScript::Append(std::vector<Fault> faults)
{
    std::lock_guard lock(m_mutex);
    m_faults.insert(m_faults.end(), faults.begin(), faults.end());
}

std::optional<Fault> FaultScript::Next()
{
    std::lock_guard lock(m_mutex);
    if (m_faults.empty())
    {
        return std::nullopt;
    }
    Fault fault = m_faults.front();
    m_faults.pop_front();
    return fault;
}

void FaultScript::Log(const std::string& method, const std::string& path, const std::string& body)
{
    std::lock_guard lock(m_mutex);
    nlohmann::json parsed = BoundedJson::Parse(body);
    // A body that does not parse is logged as plain text, so broken requests show up in the log as
    // well.
    m_log.push_back(
        {{"method", method}, {"path", path}, {"body", parsed.is_discarded() ? nlohmann::json(body) : parsed}});
}

nlohmann::json FaultScript::ReadLog() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

void FaultScript::Hold()
{
    std::unique_lock lock(m_mutex);
    // Waits for the release count to move on from the value seen here, so an earlier `Release`
    // does not let this call through and a spurious wake-up goes back to waiting. Count and
    // `m_held` are handled under the same lock: whoever sees this answer in `HeldCount` can be
    // sure the next `Release` frees it.
    const unsigned releases = m_releases;
    ++m_held;
    m_released.wait(lock, [&] { return m_releases != releases; });
    --m_held;
}

int FaultScript::HeldCount() const
{
    std::lock_guard lock(m_mutex);
    return m_held;
}

void FaultScript::Release()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_releases;
    }
    m_released.notify_all();
}

} // namespace gameserver
