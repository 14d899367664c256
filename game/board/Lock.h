#pragma once

#include "framework/kernel/MonoBehaviour.h"
#include "level/data/LockData.h"

namespace VurOzaCore
{

/// A lock on the board. The members other board pieces use so far.
class Lock : public Vantu::MonoBehaviour
{
public:
    using LockData = VurOzaCore::LockData;

    /// Colour index of the balls it collects; -1 any colour.
    int MatchIndex() const { return m_matchIndex; }
    void SetMatchIndex(int matchIndex) { m_matchIndex = matchIndex; }
    /// Balls still needed to open it.
    int RequiredAmount() const { return m_requiredAmount; }
    void SetRequiredAmount(int amount) { m_requiredAmount = amount; }
    /// Whether it opens with a key rather than a count.
    bool RequiresKey() const { return m_requiresKey; }
    void SetRequiresKey(bool requiresKey) { m_requiresKey = requiresKey; }

private:
    int m_matchIndex = -1;
    int m_requiredAmount = 0;
    bool m_requiresKey = false;
};

} // namespace VurOzaCore
