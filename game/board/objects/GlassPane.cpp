/*
 * Sets a pane to a fixed local depth and answers a click with a sound and, if one is wired, an
 * effect at the tapped point.
 */
#include "board/objects/GlassPane.h"

#include "board/services/BoardAudio.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

void GlassPane::OnStart()
{
    engine::Transform& transform = GetTransform();
    const engine::Vector3 local = transform.GetLocalPosition();
    transform.SetLocalPosition({local.x, local.y, PANE_Z});
}

void GlassPane::OnPointerClick(engine::PointerEventData& eventData)
{
    VurOzaCore::BoardAudio::Post("material/glass_pane_tapped");
    if (TouchEffect == nullptr)
    {
        return;
    }
    // Without a main camera the effect appears at the pane's own position. With one, only x and y
    // follow the tap and the pane's depth is kept.
    engine::Vector3 at = GetTransform().GetPosition();
    if (const engine::Camera* camera = engine::Camera::GetMain(GetRuntime()))
    {
        const engine::Vector3 world = camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0.0f});
        at = {world.x, world.y, at.z};
    }
    GetRuntime().Instantiate(*TouchEffect, &GetTransform(), at, engine::Quaternion::Identity());
}
