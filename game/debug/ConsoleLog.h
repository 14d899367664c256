#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// The log console's capture: every engine log message of the run from the console's creation,
/// the newest KEPT_ENTRIES of them, and the texts the panel and the uploads show. Only the first
/// console of a run captures; a later one stays empty. Messages are shown as plain text: markup in
/// them is never rendered.
class ConsoleLog : public MonoBehaviour
{
public:
    /// One captured message.
    struct Log
    {
        std::string timeStamp;
        std::string message;
        std::string stackTrace;
        engine::LogType type = engine::LogType::Log;
    };

    /// Entries kept; older ones are dropped so that a long session does not grow without bound.
    static constexpr std::size_t KEPT_ENTRIES = 10000;
    /// Entries listed in the panel (the newest).
    static constexpr std::size_t LISTED_ENTRIES = 100;
    /// Characters of a message a row shows before " [...]".
    static constexpr std::size_t ROW_CHARACTERS = 80;
    /// Characters of a message the detail view shows before "\n[truncated]".
    static constexpr std::size_t DETAIL_CHARACTERS = 10000;
    /// Entries the short log keeps from the start of the log.
    static constexpr std::size_t SHORT_HEAD = 15;

    /// The run's capturing console, or null.
    static ConsoleLog* Instance();

    /// Receiver of the engine's log notification; also the way tests feed entries.
    void HandleLog(std::string_view message, std::string_view stackTrace, engine::LogType type);

    const std::deque<Log>& Logs() const { return m_logs; }
    /// Entries received so far, the dropped ones included.
    std::size_t Received() const { return m_received; }
    /// Index of the first entry the panel lists (the newest LISTED_ENTRIES are listed).
    std::size_t FirstListedIndex() const;

    bool Show() const { return m_show; }
    /// Opening clears the error flag.
    void SetShow(bool show);
    /// An error or assertion arrived while the panel was hidden.
    bool HasError() const { return m_hasError; }

    /// A row's label: the message, cut to ROW_CHARACTERS followed by " [...]".
    static std::string RowText(const Log& log);
    /// The detail view's text: time stamp, message (every "," followed by a blank, then cut to
    /// DETAIL_CHARACTERS followed by "\n[truncated]") and stack trace.
    static std::string DetailText(const Log& log);
    /// One entry as the uploads write it.
    static std::string GetLogString(const Log& log);
    /// The whole log: every entry's text, each followed by a line break.
    std::string GetLogString() const;
    /// The first SHORT_HEAD and the newest LISTED_ENTRIES entries, with a line counting the
    /// entries left out between them.
    std::string GetShortLogString() const;

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    void StopCapture();

    std::deque<Log> m_logs;
    bool m_show = false;
    bool m_hasError = false;
    std::size_t m_received = 0;
    int m_callback = -1;
};

} // namespace Vantu
