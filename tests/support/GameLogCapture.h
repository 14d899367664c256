#pragma once

#include "framework/kernel/Debug.h"
#include "support/LogCapture.h"

namespace support
{

/// A LogCapture that also sets the current run's logging switch (the game logs nothing until the boot
/// loader switches logging on). Make the runtime first: the switch lives and ends with the run.
class GameLogCapture : public LogCapture
{
public:
    explicit GameLogCapture(bool enableLogging = true) { Vantu::Debug::SetEnableLogging(enableLogging); }
};

} // namespace support
