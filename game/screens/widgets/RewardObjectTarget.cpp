/*
 * Publishes the widget's screen point in the registry one frame after enabling and withdraws it on
 * disabling. The handle ties the two together: -1 means nothing is published.
 */
#include "screens/widgets/RewardObjectTarget.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/kernel/Debug.h"

void RewardObjectTarget::OnEnable()
{
    Vantu::MonoBehaviour::OnEnable();
    StartCoroutine(Publish());
}

void RewardObjectTarget::OnDisable()
{
    // A widget disabled before its point was published has no handle to remove.
    if (Targets != nullptr && m_handle >= 0)
    {
        Targets->RemoveTarget(m_handle);
    }
    m_handle = -1;
    Vantu::MonoBehaviour::OnDisable();
}

engine::Routine RewardObjectTarget::Publish()
{
    co_await engine::NextFrame{};
    engine::Vector3 point = GetTransform().GetPosition();
    if (engine::Canvas* canvas = GetGameObject().GetComponentInParent<engine::Canvas>())
    {
        // An overlay canvas lays out in screen pixels already.
        if (const engine::Camera* camera = canvas->GetRootCanvas().GetWorldCamera())
        {
            point = camera->WorldToScreenPoint(point);
        }
    }
    else
    {
        Vantu::Debug::LogWarning("[RewardObjectTarget] RewardObjectTarget not on canvas!");
    }
    if (Targets != nullptr)
    {
        // No actions are passed, so this widget supplies only the position; widgets that count
        // arrivals share the entry through their own registrations.
        m_handle = Targets->AddTarget(itemType, itemId, point);
    }
}
