#pragma once

#include "framework/kernel/TimeManager.h"

namespace Vantu
{

/// Something a routine of the framework's scheduler waits on. The waiting routine calls Update
/// once per step; the wait is over once IsFinished.
class Yield
{
public:
    virtual ~Yield() = default;

    bool IsFinished() const { return m_isFinished; }
    /// Checks the wait against the routine's clock; sets the finished flag when it is over.
    virtual void Update(const Managers::TimeManager::Clock& clock) = 0;

protected:
    bool m_isFinished = false;
};

} // namespace Vantu
