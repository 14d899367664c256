/*
 * Takes the two containers through a cycle of four states: the tutorial event picks the direction,
 * and the per-frame update moves both by equal and opposite steps until they settle. An event in
 * mid-slide reverses the motion from where the containers stand, because both directions work on
 * the current positions.
 */
#include "level/hud/HUDHandler.h"

#include "engine/core/Runtime.h"

namespace VurOzaCore
{
namespace
{
void Place(const engine::Ref<engine::RectTransform>& rect, float y)
{
    if (engine::RectTransform* live = rect.Get())
    {
        live->SetAnchoredPosition({0.0f, y});
    }
}

void Move(const engine::Ref<engine::RectTransform>& rect, float dy)
{
    if (engine::RectTransform* live = rect.Get())
    {
        live->SetAnchoredPosition(live->GetAnchoredPosition() + engine::Vector2(0.0f, dy));
    }
}

float Height(const engine::Ref<engine::RectTransform>& rect)
{
    return rect ? rect->GetAnchoredPosition().y : 0.0f;
}
} // namespace

void HUDHandler::OnAwake()
{
    Place(m_tutorialContainer, m_offset);
    RegisterUpdate();
    m_tutorialActivatedEventListener.StartListening(*this);
}

void HUDHandler::OnDestroy()
{
    m_tutorialActivatedEventListener.StopListening();
    MonoBehaviour::OnDestroy();
}

void HUDHandler::OnTutorialActivated(TutorialActivated* data)
{
    if (data != nullptr && !data->tutorialID.empty())
    {
        // The banner takes a new id in every state, even while it is already shown; only the slide
        // depends on the state.
        if (TutorialBanner* banner = m_tutorialBanner.Get())
        {
            banner->Setup(data->tutorialID);
        }
        if (m_state == State::Objective || m_state == State::TutorialGoing)
        {
            m_state = State::TutorialComing;
        }
        return;
    }
    if (m_state == State::TutorialComing || m_state == State::Tutorial)
    {
        m_state = State::TutorialGoing;
    }
}

void HUDHandler::OnUpdate()
{
    // With the default 200 units and 0.3 s, a frame of 0.03 s moves 20 units.
    const float step = m_offset * GetRuntime().GetTime().DeltaTime() / m_moveDuration;
    if (m_state == State::TutorialComing)
    {
        Move(m_tutorialContainer, -step);
        Move(m_objectiveContainer, step);
        // A step can overshoot, so the end of the slide puts both containers at their exact
        // places.
        if (Height(m_tutorialContainer) < 0.0f)
        {
            Place(m_tutorialContainer, 0.0f);
            Place(m_objectiveContainer, m_offset);
            m_state = State::Tutorial;
        }
    }
    else if (m_state == State::TutorialGoing)
    {
        Move(m_tutorialContainer, step);
        Move(m_objectiveContainer, -step);
        if (Height(m_objectiveContainer) < 0.0f)
        {
            Place(m_tutorialContainer, m_offset);
            Place(m_objectiveContainer, 0.0f);
            m_state = State::Objective;
        }
    }
}

} // namespace VurOzaCore
