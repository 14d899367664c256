#include "board/objects/PaintObject.h"

#include "board/ILevelRoot.h"
#include "board/objects/PaintSystem.h"
#include "board/services/BoardAudio.h"
#include "engine/core/Runtime.h"

namespace VurOzaCore
{

void PaintObject::SetData(const PaintObjectData& data)
{
    m_data = data;
    MatchIndex = data.matchIndex;
}

void PaintObject::AdvanceState()
{
    switch (m_state)
    {
    case State::Activated: return;
    case State::Undamaged:
        m_state = State::Damaged;
        BoardAudio::PostOn("gameplay/ballspinner_start", GetGameObject());
        return;
    case State::Damaged:
        m_state = State::Activated;
        BoardAudio::PostOn("gameplay/ballspinner_stop", GetGameObject());
        Throw();
        return;
    }
}

void PaintObject::Throw()
{
    ILevelRoot* level = Level();
    if (level == nullptr)
    {
        m_state = State::Undamaged;
        return;
    }
    PaintSystem::Throw paint;
    paint.level = level;
    paint.flyerPrefab = m_flyerPrefab;
    paint.matchIndex = MatchIndex >= 0 ? MatchIndex : PaintSystem::RandomLevelColour(GetRuntime(), *level);
    paint.start = GetTransform().GetPosition();
    paint.amount = m_amount;
    paint.duration = m_paintFlightDuration;
    engine::Ref<PaintObject> self(this);
    paint.onDone = [self]() {
        if (PaintObject* spinner = self.Get())
        {
            spinner->m_state = State::Undamaged;
        }
    };
    PaintSystem::Of(GetRuntime()).Splatter(std::move(paint));
}

} // namespace VurOzaCore
