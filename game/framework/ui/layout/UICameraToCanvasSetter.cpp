/*
 * Looks up a camera once at start and hands it to the canvas on the same object. If either is
 * missing, the canvas keeps its settings.
 */
#include "framework/ui/layout/UICameraToCanvasSetter.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Vantu::UI
{

engine::Camera* UICameraToCanvasSetter::FindUICamera(engine::Runtime& runtime)
{
    // With several tagged cameras, the first one in the runtime's order wins.
    for (engine::Camera* candidate : runtime.FindObjectsOfType<engine::Camera>())
    {
        if (candidate->GetGameObject().CompareTag(UI_CAMERA_TAG))
        {
            return candidate;
        }
    }
    return engine::Camera::GetMain(runtime);
}

void UICameraToCanvasSetter::OnStart()
{
    engine::Camera* camera = FindUICamera(GetRuntime());
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    if (camera == nullptr || canvas == nullptr)
    {
        return;
    }
    canvas->SetWorldCamera(camera);
    // Without the flag the canvas keeps its own plane distance.
    if (setPlaneDistance)
    {
        canvas->SetPlaneDistance(static_cast<float>(distance));
    }
}

} // namespace Vantu::UI
