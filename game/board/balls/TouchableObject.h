#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/ui/EventInterfaces.h"

namespace VurOzaCore
{

/// Touch input of one board object: the engine's pointer events become touch-started and
/// touch-ended (inside or outside) callbacks, all behind one switch of the run.
class TouchableObject : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerExitHandler
{
public:
    /// Whether the current run's board objects react to touches at all (off when a run starts).
    static bool TouchingEnabled();
    /// Sets the current run's switch; ignored without a running game.
    static void SetTouchingEnabled(bool enabled);

    /// Called when a touch starts on the object (while touching is enabled).
    std::vector<std::function<void()>> OnTouchStarted;
    /// Called when the touch ends: true when released on the object, false when it left it.
    std::vector<std::function<void(bool releasedInside)>> OnTouchEnded;

    /// Starts a touch; the object counts as touched even while touching is disabled.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// Ends a touch inside; does not clear the touched mark (the exit that follows does).
    void OnPointerUp(engine::PointerEventData& eventData) override;
    /// Ends a touch outside and clears the touched mark.
    void OnPointerExit(engine::PointerEventData& eventData) override;
    /// Moves the object back to where it was created.
    void ResetPosition();

    bool IsTouching() const { return m_isTouching; }
    engine::Vector3 OriginalPosition() const { return m_originalPosition; }

protected:
    void Awake() override;

private:
    void NotifyEnded(bool releasedInside);

    engine::Vector3 m_originalPosition;
    bool m_isTouching = false;
};

} // namespace VurOzaCore
