/*
 * Sends log lines through the callback queue to one shared logger, which is looked up at delivery;
 * errors are also printed at once.
 */
#include "LibraryLog.h"

#include <atomic>
#include <cstdio>

#include "CallbackQueue.h"

namespace ravovid
{
namespace
{
std::atomic<RavovidLogCallback>& Logger()
{
    static std::atomic<RavovidLogCallback> logger{nullptr};
    return logger;
}
} // namespace

void LibraryLog::SetLogger(RavovidLogCallback logger)
{
    Logger() = logger;
}

void LibraryLog::Info(std::string line)
{
    CallbackQueue::Post([line = std::move(line)] {
        if (RavovidLogCallback logger = Logger())
        {
            logger(line.c_str());
        }
    });
}

void LibraryLog::Error(std::string line)
{
    // Printed first, because the next statement moves the text away.
    std::fprintf(stderr, "ravovid: %s\n", line.c_str());
    Info("Error: " + std::move(line));
}

} // namespace ravovid
