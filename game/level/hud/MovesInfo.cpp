/*
 * Keeps a target count, set by events, and a shown count, which the update walks towards it one
 * step at a time. UpdateMovesAmount is the one place that writes the shown count, and it sets
 * text, colour and step time with it.
 */
#include "level/hud/MovesInfo.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "framework/audio/AudioWrapper.h"

namespace VurOzaCore
{

void MovesInfo::OnAwake()
{
    m_text = GetComponent<engine::TextGraphic>();
}

void MovesInfo::OnEnable()
{
    movesChangedListener.StartListening(*this);
    m_levelCompleteStartListener.StartListening(*this);
    RegisterUpdate();
}

void MovesInfo::OnDisable()
{
    movesChangedListener.StopListening();
    m_levelCompleteStartListener.StopListening();
    UnregisterUpdate();
}

double MovesInfo::RealTime() const
{
    return GetRuntime().GetTime().RealtimeSinceStartupAsDouble();
}

void MovesInfo::UpdateMovesInfo(GenericAmount* movesLeft)
{
    if (movesLeft == nullptr)
    {
        return;
    }
    m_targetMovesAmount = movesLeft->amount;
    // The first value is shown directly instead of being counted up from 0.
    if (m_firstUpdate)
    {
        UpdateMovesAmount(m_targetMovesAmount);
        m_firstUpdate = false;
    }
    // A difference of exactly 1 restarts the wait, so a single move shows 0.1 s after its event. A
    // jump from 20 to 15 keeps the old timer and may step on the next update.
    if (std::abs(m_shownMovesAmount - m_targetMovesAmount) == 1)
    {
        m_lastTimeUpdatedMoves = RealTime();
    }
}

void MovesInfo::OnLevelCompleted()
{
    m_targetMovesAmount = 0;
}

void MovesInfo::OnUpdate()
{
    if (RealTime() - m_lastTimeUpdatedMoves <= STEP_SECONDS)
    {
        return;
    }
    if (m_shownMovesAmount != m_targetMovesAmount)
    {
        if (m_shownMovesAmount < m_targetMovesAmount)
        {
            UpdateMovesAmount(m_shownMovesAmount + 1);
            AudioWrapper::Post("ui/ui_moves_add");
        }
        else
        {
            UpdateMovesAmount(m_shownMovesAmount - 1);
        }
    }
    if (m_shownMovesAmount <= m_highlightLimit)
    {
        // At the default 1.2 the scale swings between 0.8 and 1.2, one cycle in 2 seconds.
        const float pulse =
            1.0f + std::sin(engine::Mathf::PI * static_cast<float>(RealTime())) * (m_highlightScale - 1.0f);
        GetTransform().SetLocalScale({pulse, pulse, pulse});
    }
}

void MovesInfo::UpdateMovesAmount(int newMovesLeftAmount)
{
    m_shownMovesAmount = std::max(0, newMovesLeftAmount);
    m_lastTimeUpdatedMoves = RealTime();
    const bool highlighted = m_shownMovesAmount <= m_highlightLimit;
    if (engine::TextGraphic* text = m_text.Get())
    {
        text->SetText(fmt::format("{}", m_shownMovesAmount));
        text->SetColor(highlighted ? m_highlightColor : engine::Color::White());
    }
    // Undoes the scale left by the last pulse, which OnUpdate no longer touches above the limit.
    if (!highlighted)
    {
        GetTransform().SetLocalScale(engine::Vector3::One());
    }
}

} // namespace VurOzaCore
