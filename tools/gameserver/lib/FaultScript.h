#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gameserver
{

/// One scripted answer, for tests: each member changes the next player-state answer.
struct Fault
{
    int delayMillis = 0;
    /// An error status answered before anything is applied.
    int status = 0;
    /// "garbage" or "empty": the answer body after the commit.
    std::string body;
    /// Close the connection without an answer, after the commit.
    bool drop = false;
    /// Refuse the first operation not yet applied, as if the player could not pay it.
    bool refuse = false;
    /// Members of the player state left out of the answer.
    std::vector<std::string> omit;
    /// The "lastOperationId" answered instead of the true one.
    std::optional<int> lastOperationId;
    /// Hold the answer after the commit until released.
    bool hold = false;

    static Fault FromJson(const nlohmann::json& json);
};

/// The queue of scripted answers, the request log and the held answers; shared by the server's
/// worker threads.
class FaultScript
{
public:
    void Append(std::vector<Fault> faults);
    /// The next scripted answer, when one is queued.
    std::optional<Fault> Next();
    void Log(const std::string& method, const std::string& path, const std::string& body);
    nlohmann::json ReadLog() const;
    /// Blocks the calling worker until Release (or shutdown).
    void Hold();
    /// Number of answers being held now.
    int HeldCount() const;
    void Release();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::deque<Fault> m_faults;
    nlohmann::json m_log = nlohmann::json::array();
    int m_held = 0;
    unsigned m_releases = 0;
};

} // namespace gameserver
