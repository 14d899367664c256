/*
 * Turns trigger contacts into rescue events. A rescuable raises one only when its own check
 * accepts the rescue, while a ball raises one on each contact and is otherwise untouched.
 */
#include "board/objects/RescueArea.h"

#include "board/balls/Matchable.h"
#include "board/objects/Rescuable.h"
#include "engine/physics/Collider2D.h"
#include "level/data/GameplayEventPayloads.h"

namespace VurOzaCore
{

void RescueArea::SetData(const RescueAreaData& data)
{
    m_data = data;
    m_countMatchable = data.countMatchable;
    m_countRescuable = data.countRescuable;
}

void RescueArea::OnTriggerEnter2D(engine::Collider2D& other)
{
    if (!other.IsActiveAndEnabled())
    {
        return;
    }
    engine::GameObject& object = other.GetGameObject();
    if (m_countRescuable)
    {
        // Searched upwards because the collider may sit on a child of the object that holds the
        // component.
        auto* rescuable = object.GetComponentInParent<Rescuable>();
        if (rescuable != nullptr && rescuable->OnRescueAreaReached())
        {
            Raise(rescuable->GetGameObject());
        }
    }
    if (m_countMatchable)
    {
        if (auto* ball = object.GetComponentInParent<Matchable>())
        {
            Raise(ball->GetGameObject());
        }
    }
}

void RescueArea::Raise(engine::GameObject& arrival)
{
    // A rescue has already happened by this point, so an unwired channel loses only the report.
    if (Vantu::GameEvent* channel = rescueAreaReachedEvent.Get())
    {
        VurOzaCore::RescueAreaReached payload = VurOzaCore::RescueAreaReached::Create(&arrival);
        channel->Raise(this, payload);
    }
}

} // namespace VurOzaCore
