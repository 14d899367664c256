#pragma once

#include "framework/kernel/Debug.h"
#include "support/LogCapture.h"

namespace support
{

/// A LogCapture that also sets the game's logging switch for its lifetime (the game logs nothing
/// until the boot loader switches logging on), then puts it back.
class GameLogCapture : public LogCapture
{
public:
    explicit GameLogCapture(bool enableLogging = true) : m_wasEnabled(Vantu::Debug::EnableLogging())
    {
        Vantu::Debug::SetEnableLogging(enableLogging);
    }
    ~GameLogCapture() { Vantu::Debug::SetEnableLogging(m_wasEnabled); }
    GameLogCapture(const GameLogCapture&) = delete;
    GameLogCapture& operator=(const GameLogCapture&) = delete;

private:
    bool m_wasEnabled;
};

} // namespace support
