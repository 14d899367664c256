#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/data/GameplayEventPayloads.h"

namespace VurOzaCore
{

/// Short texts that pop in over the HUD, float up and fade out (scaled game time); several may
/// float at once.
class FloatingTextManager : public Vantu::MonoBehaviour
{
public:
    // Wired by content; may be null.
    /// Template of the label: a localised rich-text label.
    const engine::Template* m_textExample = nullptr;
    /// Total upward travel in UI units.
    float m_offset = 100.0f;
    float m_floatDuration = 1.5f;
    float m_scaleInDuration = 0.2f;
    float m_fadeOutDuration = 0.5f;
    Vantu::GameEventListener m_eventListener;

    /// Floats a copy of the label showing the message's localisation key.
    void OnFloatingTextEvent(FloatingTextMessage* data);
    /// Texts floating now.
    int FloatingCount() const { return m_floating; }

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    engine::Routine Float(engine::Ref<engine::GameObject> label);

    int m_floating = 0;
};

} // namespace VurOzaCore
