#pragma once

#include "board/IData.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsCallbacks2D.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/data/RescueAreaData.h"

namespace VurOzaCore
{

/// A trigger zone that rescues the rescuables entering it and, when set to, reports every ball that
/// enters it (the ball stays on the board).
class RescueArea : public Vantu::MonoBehaviour, public IData<RescueAreaData>, public engine::IPhysicsCallbacks2D
{
public:
    using RescueAreaData = VurOzaCore::RescueAreaData;

    /// Wired by content; may be null, then rescuables are still removed.
    engine::Ref<Vantu::GameEvent> rescueAreaReachedEvent;

    RescueAreaData& Data() override { return m_data; }
    /// Takes both flags.
    void SetData(const RescueAreaData& data) override;
    void LevelDataLoaded(ILevelRoot& /*level*/) override {}

    bool CountMatchable() const { return m_countMatchable; }
    void SetCountMatchable(bool value) { m_countMatchable = value; }
    bool CountRescuable() const { return m_countRescuable; }
    void SetCountRescuable(bool value) { m_countRescuable = value; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void Raise(engine::GameObject& arrival);

    RescueAreaData m_data;
    bool m_countMatchable = false;
    bool m_countRescuable = true;
};

} // namespace VurOzaCore
