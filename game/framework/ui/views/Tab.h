#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "framework/kernel/MonoBehaviour.h"

namespace TamselMeta
{

class TabSystem;

/// One tab of a TabSystem above it: a tap (down and up within maxTouchMoveDistanceToPress screen
/// pixels) selects it; a drag across the bar or leaving the tab selects nothing.
class Tab : public Vantu::MonoBehaviour,
            public engine::IPointerDownHandler,
            public engine::IPointerUpHandler,
            public engine::IPointerExitHandler
{
public:
    float maxTouchMoveDistanceToPress = 32.0f;
    engine::Ref<engine::Image> background;

    /// The configured background, else the first image on its object or below, looked up once.
    engine::Image* Background();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

protected:
    void OnStart() override;

private:
    engine::Ref<TabSystem> m_tabSystem;
    bool m_isTouching = false;
    engine::Vector2 m_touchDownPosition;
    bool m_backgroundLookedUp = false;
};

} // namespace TamselMeta
