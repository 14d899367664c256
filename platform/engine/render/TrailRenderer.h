#pragma once

#include <deque>

#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine
{

/// Leaves a fading strip behind the moving object: points older than GetTime() seconds (scaled) drop off.
class TrailRenderer : public Renderer
{
public:
    float GetTime() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds; }
    float GetMinVertexDistance() const { return m_minVertexDistance; }
    void SetMinVertexDistance(float distance) { m_minVertexDistance = distance; }
    /// While false no new points are added; existing ones still age.
    bool GetEmitting() const { return m_emitting; }
    void SetEmitting(bool emitting) { m_emitting = emitting; }
    /// Width and colour at the object (start) and at the oldest point (end).
    void SetWidth(float start, float end)
    {
        m_startWidth = start;
        m_endWidth = end;
    }
    /// Replaces the gradient by one from start to end.
    void SetColors(Color start, Color end) { m_colorGradient = Gradient::Between(start, end); }
    /// Colour and alpha along the trail, 0 at the object; takes effect from the next draw, points already
    /// laid included.
    const Gradient& GetColorGradient() const { return m_colorGradient; }
    void SetColorGradient(Gradient gradient) { m_colorGradient = std::move(gradient); }
    /// Removes every point.
    void Clear() { m_points.clear(); }
    int GetPositionCount() const { return static_cast<int>(m_points.size()); }

    void LateUpdate() override;
    void Render(Painter& painter, const Matrix4x4& worldToScreen) override;

private:
    struct Point
    {
        Vector3 position;
        double time;
    };

    std::deque<Point> m_points;
    float m_time = 1.0f;
    float m_minVertexDistance = 0.1f;
    bool m_emitting = true;
    float m_startWidth = 0.2f;
    float m_endWidth = 0.0f;
    Gradient m_colorGradient = Gradient::Between(Color::White(), Color::White().WithAlpha(0.0f));
};

} // namespace engine
