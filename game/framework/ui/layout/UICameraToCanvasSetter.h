#pragma once

#include "framework/kernel/MonoBehaviour.h"

namespace engine
{
class Camera;
class Runtime;
} // namespace engine

namespace Vantu::UI
{

/// Binds the canvas on its object to the UI camera before its first frame, optionally setting the
/// canvas's plane distance.
class UICameraToCanvasSetter : public MonoBehaviour
{
public:
    /// The tag of the object whose camera UI canvases draw with.
    static constexpr int UI_CAMERA_TAG = 2;

    bool setPlaneDistance = false;
    int distance = 0;

    /// The first camera on an object tagged UI_CAMERA_TAG, else the main camera, else null.
    static engine::Camera* FindUICamera(engine::Runtime& runtime);

protected:
    void OnStart() override;
};

} // namespace Vantu::UI
