/*
 * Converts points between world, viewport and screen space for an orthographic camera, and keeps
 * the camera registered with the render server while it is enabled. The conversions rest on
 * WorldToViewportMatrix, built from the transform and the orthographic size, and on GetPixelRect,
 * which places the normalised rect inside the server's view. Neither result is cached, so a call
 * reads the transform, size and view as they are then.
 */
#include "engine/render/Camera.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderServer.h"

namespace engine
{

Rect Camera::GetPixelRect() const
{
    // With a view at x 100 and 800 wide, a rect with x 0.5 and width 0.5 gives x 500 and width
    // 400.
    const Rect view = GetRuntime().GetServer<RenderServer>().GetViewRect();
    return Rect(view.x + m_rect.x * view.width, view.y + m_rect.y * view.height, m_rect.width * view.width,
                m_rect.height * view.height);
}

float Camera::GetAspect() const
{
    const Rect pixels = GetPixelRect();
    return pixels.height > 0.0f && pixels.width > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Matrix4x4 Camera::WorldToViewportMatrix() const
{
    // Cameras ignore their scale, so the view is built from position and rotation only.
    const Transform& transform = GetTransform();
    const Matrix4x4 worldToCamera =
        Matrix4x4::TRS(transform.GetPosition(), transform.GetRotation(), Vector3::One()).Inverse();
    // A size of zero would divide by zero in the scale below and leave a matrix that cannot be
    // inverted.
    const float halfHeight = m_orthographicSize != 0.0f ? m_orthographicSize : 1e-6f;
    const float halfWidth = halfHeight * GetAspect();
    // Size 5 and aspect 2 give halfWidth 10, so camera-space x 10 maps to 10 * 0.05 + 0.5 = 1, the
    // right edge. The z scale of 1 keeps the distance.
    const Matrix4x4 toViewport =
        Matrix4x4::TRS({0.5f, 0.5f, 0.0f}, Quaternion::Identity(), {0.5f / halfWidth, 0.5f / halfHeight, 1.0f});
    return toViewport * worldToCamera;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    return WorldToViewportMatrix().MultiplyPoint3x4(world);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    return WorldToViewportMatrix().Inverse().MultiplyPoint3x4(viewport);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const
{
    const Rect pixels = GetPixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const
{
    const Rect pixels = GetPixelRect();
    // An axis without extent answers 0 instead of dividing by zero.
    return {pixels.width != 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f,
            pixels.height != 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f, screen.z};
}

Matrix4x4 Camera::WorldToScreenMatrix() const
{
    const Rect pixels = GetPixelRect();
    const Matrix4x4 toScreen =
        Matrix4x4::TRS({pixels.x, pixels.y, 0.0f}, Quaternion::Identity(), {pixels.width, pixels.height, 1.0f});
    return toScreen * WorldToViewportMatrix();
}

Rect Camera::GetWorldRect() const
{
    const Vector3 a = ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
    const Vector3 b = ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
    // A turned camera can swap the order of the two corners, so each axis is sorted before the
    // rectangle is built.
    return Rect::MinMaxRect(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y));
}

Camera* Camera::GetMain(Runtime& runtime)
{
    const std::vector<Camera*> cameras = runtime.GetServer<RenderServer>().GetCameras();
    for (Camera* camera : cameras)
    {
        if (camera->GetGameObject().CompareTag(MAIN_TAG))
        {
            return camera;
        }
    }
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable()
{
    GetRuntime().GetServer<RenderServer>().AddCamera(*this);
}

void Camera::OnDisable()
{
    GetRuntime().GetServer<RenderServer>().RemoveCamera(*this);
}

} // namespace engine
