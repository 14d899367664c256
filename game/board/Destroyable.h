#pragma once

#include <string>

#include "board/IBlastable.h"
#include "board/Interactable.h"
#include "level/data/DestroyableData.h"

namespace VurOzaCore
{

/// A board object that matches or blasts destroy. The members other board pieces use so far.
class Destroyable : public Interactable, public IBlastable
{
public:
    using DestroyableData = VurOzaCore::DestroyableData;

    /// Reserved as the target of an effect in flight (a magic flyer) until it lands.
    bool Selected = false;

    /// Colour index a neighbouring match must have; -1 any colour.
    int MatchIndex() const { return m_matchIndex; }
    virtual void SetMatchIndex(int matchIndex) { m_matchIndex = matchIndex; }
    /// Whether a neighbouring match can destroy it.
    bool DestroyedByMatch() const { return m_destroyedByMatch; }
    void SetDestroyedByMatch(bool destroyedByMatch) { m_destroyedByMatch = destroyedByMatch; }

    /// A blast reached it; nothing in the base.
    void OnBlast() override {}
    /// One highlight pulse (a booster's hold preview); nothing in the base.
    virtual void PulseHighlight() {}

private:
    int m_matchIndex = -1;
    bool m_destroyedByMatch = false;
};

} // namespace VurOzaCore
