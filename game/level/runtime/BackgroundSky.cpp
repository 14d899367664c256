/*
 * Runs the sky's clock and passes each change to the parallax layers, which turn it into their own
 * drift phase and move their children later, in LateUpdate. Loading a level gathers the layers
 * again and gives every background object its cameras.
 */
#include "level/runtime/BackgroundSky.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "level/runtime/BackgroundParallaxLayer.h"
#include "level/runtime/LevelCamera.h"

namespace VurOzaCore
{

void BackgroundSky::OnEnable()
{
    CollectLayers();
}

void BackgroundSky::CollectLayers()
{
    // Emptied first, because a layer listed twice would be advanced twice per frame.
    m_childLayers.clear();
    for (BackgroundParallaxLayer* layer : GetGameObject().GetComponentsInChildren<BackgroundParallaxLayer>(true))
    {
        m_childLayers.emplace_back(layer);
    }
}

void BackgroundSky::OnLevelLoaded()
{
    // Either pointer may end up null. The objects accept that, and without a level camera they
    // look for the main one themselves.
    engine::Camera* camera = engine::Camera::GetMain(GetRuntime());
    LevelCamera* levelCamera = camera != nullptr ? camera->GetGameObject().GetComponent<LevelCamera>() : nullptr;
    CollectLayers();
    for (BackgroundObject* object : GetGameObject().GetComponentsInChildren<BackgroundObject>(true))
    {
        object->Init(camera, levelCamera);
    }
}

void BackgroundSky::ResetOrderInLayers()
{
    for (engine::SpriteRenderer* renderer : GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
    {
        renderer->SetSortingLayerName(SORTING_LAYER);
        renderer->SetSortingOrder(0);
    }
}

void BackgroundSky::Update()
{
    m_time += GetRuntime().GetTime().DeltaTime() * m_speed;
    if (m_time != m_previousTime)
    {
        // The step already includes m_speed: 0.02 seconds at a speed of 0.5 passes on 0.01, which
        // each layer scales by its own speed and depth.
        const float td = m_time - m_previousTime;
        for (const engine::Ref<BackgroundParallaxLayer>& layer : m_childLayers)
        {
            if (BackgroundParallaxLayer* live = layer.Get())
            {
                live->AdvanceTime(td);
            }
        }
    }
    m_previousTime = m_time;
}

} // namespace VurOzaCore
