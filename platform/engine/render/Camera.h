#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"

namespace engine
{

enum class CameraClearFlags
{
    SolidColor,
    Nothing,
};

/// An orthographic camera looking along its forward (+z) axis. Screen points are pixels from the
/// bottom-left corner of the screen; viewport points are 0..1 over the camera's rect; z is the
/// distance in front of the camera.
class Camera : public Component
{
public:
    /// Half the view's height in world units.
    float GetOrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    Color GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color color) { m_backgroundColor = color; }
    CameraClearFlags GetClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    /// Cameras draw in increasing depth.
    float GetDepth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    /// Bit per object layer; renderers on other layers are not drawn.
    int GetCullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }
    /// The normalised part of the screen the camera draws into.
    Rect GetRect() const { return m_rect; }
    void SetRect(Rect rect) { m_rect = rect; }

    /// The camera's rect in screen pixels.
    Rect GetPixelRect() const;
    float GetPixelWidth() const { return GetPixelRect().width; }
    float GetPixelHeight() const { return GetPixelRect().height; }
    /// Width over height of the pixel rect (1 for an empty rect).
    float GetAspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
    /// The matrix from world space to screen pixels (z kept as distance).
    Matrix4x4 WorldToScreenMatrix() const;
    /// The world rectangle the camera sees.
    Rect GetWorldRect() const;

    /// The first enabled camera of the runtime in draw order whose object has tag MAIN_TAG, else the
    /// first enabled camera; null when there is none.
    static Camera* GetMain(Runtime& runtime);
    static constexpr int MAIN_TAG = 1;

    void OnEnable() override;
    void OnDisable() override;

private:
    Matrix4x4 WorldToViewportMatrix() const;

    float m_orthographicSize = 5.0f;
    Color m_backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    float m_depth = 0.0f;
    int m_cullingMask = -1;
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine
