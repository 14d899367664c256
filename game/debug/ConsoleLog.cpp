/*
 * Captures engine log messages into a bounded queue and turns them into the texts for list rows,
 * the detail view and exports. On waking, a console registers itself in the current singleton
 * registry and subscribes to the engine log; from then on messages arrive in HandleLog, which
 * stamps and stores them. StopCapture undoes both steps. The running count of received messages
 * grows even when old entries are dropped, which lets a reader notice news while the queue's size
 * stands still.
 */
#include "debug/ConsoleLog.h"

#include <algorithm>
#include <chrono>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"

namespace Vantu
{

namespace
{

// localtime_r fills the caller's own struct, unlike localtime with its shared buffer. Stamps are
// whole seconds, so the order of entries comes from the queue, not from the text.
std::string LocalTimeStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", local);
}

} // namespace

ConsoleLog* ConsoleLog::Instance()
{
    SingletonRegistry* registry = SingletonRegistry::Current();
    return registry != nullptr ? registry->Find<ConsoleLog>() : nullptr;
}

// Without a registry, with another console already registered or with cheats off, the console
// stays inert: m_callback remains -1 and StopCapture later does nothing.
void ConsoleLog::OnAwake()
{
    SingletonRegistry* registry = SingletonRegistry::Current();
    if (registry == nullptr || registry->Find<ConsoleLog>() != nullptr || !BuildConfig::Cheats())
    {
        return;
    }
    registry->Register<ConsoleLog>(this);
    Debug::Log("Starting log capture");
    m_callback = engine::Log::AddCallback(
        [this](std::string_view message, engine::LogType type) { HandleLog(message, {}, type); });
}

// The log callback holds a raw pointer to this object, so it has to be removed before the object
// goes away.
void ConsoleLog::OnDestroy()
{
    StopCapture();
    MonoBehaviour::OnDestroy();
}

// The negative id makes a second call harmless. The registry entry is dropped only if it names
// this console, so another console's registration survives.
void ConsoleLog::StopCapture()
{
    if (m_callback < 0)
    {
        return;
    }
    engine::Log::RemoveCallback(m_callback);
    m_callback = -1;
    if (SingletonRegistry* registry = SingletonRegistry::Current();
        registry != nullptr && registry->Find<ConsoleLog>() == this)
    {
        registry->Forget<ConsoleLog>();
    }
}

void ConsoleLog::HandleLog(std::string_view message, std::string_view stackTrace, engine::LogType type)
{
    m_logs.push_back(Log{LocalTimeStamp(), std::string(message), std::string(stackTrace), type});
    ++m_received;
    // The queue holds 10001 entries for a moment, then the oldest goes.
    if (m_logs.size() > KEPT_ENTRIES)
    {
        m_logs.pop_front();
    }
    if (!m_show && (type == engine::LogType::Error || type == engine::LogType::Assert))
    {
        m_hasError = true;
    }
}

std::size_t ConsoleLog::FirstListedIndex() const
{
    // With 250 entries the result is 150; with 40 it is 0. The comparison comes first because the
    // unsigned subtraction would wrap around.
    return m_logs.size() > LISTED_ENTRIES ? m_logs.size() - LISTED_ENTRIES : 0;
}

void ConsoleLog::SetShow(bool show)
{
    m_show = show;
    if (show)
    {
        m_hasError = false;
    }
}

std::string ConsoleLog::RowText(const Log& log)
{
    if (log.message.size() <= ROW_CHARACTERS)
    {
        return log.message;
    }
    return log.message.substr(0, ROW_CHARACTERS) + " [...]";
}

std::string ConsoleLog::DetailText(const Log& log)
{
    std::string message;
    message.reserve(log.message.size());
    for (const char c : log.message)
    {
        message += c;
        if (c == ',')
        {
            message += ' ';
        }
    }
    // The added blanks count towards the limit: 9999 characters with two commas grow to 10001 and
    // are cut.
    if (message.size() > DETAIL_CHARACTERS)
    {
        message.resize(DETAIL_CHARACTERS);
        message += "\n[truncated]";
    }
    return fmt::format("{0}\n\n{1}\n\n{2}", log.timeStamp, message, log.stackTrace);
}

std::string ConsoleLog::GetLogString(const Log& log)
{
    return fmt::format("{0} [{1}]\n\n{2}\n\n{3}", log.timeStamp, engine::Log::TypeName(log.type), log.message,
                       log.stackTrace);
}

std::string ConsoleLog::GetLogString() const
{
    std::string text;
    for (const Log& log : m_logs)
    {
        text += GetLogString(log) + "\n";
    }
    return text;
}

std::string ConsoleLog::GetShortLogString() const
{
    const std::size_t count = m_logs.size();
    std::string text;
    for (std::size_t i = 0; i < std::min(count, SHORT_HEAD); ++i)
    {
        text += GetLogString(m_logs[i]) + "\n";
    }
    if (count <= SHORT_HEAD)
    {
        return text;
    }
    const std::size_t kept = SHORT_HEAD + LISTED_ENTRIES;
    if (count > kept)
    {
        text += fmt::format("//--- SKIPPING {} LOG ENTRIES ---//\n", count - kept);
    }
    // Starting no earlier than SHORT_HEAD prevents repeats. With 110 entries the tail would begin
    // at 10 but begins at 15, with no skip line; with 200 it begins at 100, after a line reporting
    // 85 skipped.
    for (std::size_t i = std::max(count - std::min(count, LISTED_ENTRIES), SHORT_HEAD); i < count; ++i)
    {
        text += GetLogString(m_logs[i]) + "\n";
    }
    return text;
}

} // namespace Vantu
