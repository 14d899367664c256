#pragma once

#include "board/IBlastable.h"
#include "board/IData.h"
#include "board/ILevelReferencer.h"
#include "board/balls/Interactable.h"
#include "engine/core/InterfaceRef.h"
#include "level/data/PaintObjectData.h"

namespace engine
{
struct Template;
}

namespace VurOzaCore
{

/// A paint spinner: the first blast sets it spinning, the second throws its colour onto a few visible
/// balls (a random level colour for a negative one), after which it is ready again. Matches next to it
/// do nothing.
class PaintObject : public Interactable, public IBlastable, public ILevelReferencer, public IData<PaintObjectData>
{
public:
    using PaintObjectData = VurOzaCore::PaintObjectData;

    enum class State : int
    {
        Undamaged = 0,
        Damaged = 1,
        Activated = 2,
    };

    int MatchIndex = 0;
    int m_amount = 3;
    float m_paintFlightDuration = 0.5f;
    /// The flyer template; may be null (the paint then lands at once).
    const engine::Template* m_flyerPrefab = nullptr;

    PaintObjectData& Data() override { return m_data; }
    void SetData(const PaintObjectData& data) override;
    void LevelDataLoaded(ILevelRoot& /*level*/) override {}
    ILevelRoot* Level() const override { return m_level.Get(); }
    void SetLevel(ILevelRoot* level) override { m_level = level; }

    void OnBlast() override { AdvanceState(); }
    void AdvanceState();
    State CurrentState() const { return m_state; }

private:
    void Throw();

    PaintObjectData m_data;
    State m_state = State::Undamaged;
    engine::InterfaceRef<ILevelRoot> m_level;
};

} // namespace VurOzaCore
