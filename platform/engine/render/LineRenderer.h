#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine
{

/// Draws a strip through its positions, in world space or in the object's local space.
class LineRenderer : public Renderer
{
public:
    const std::vector<Vector3>& GetPositions() const { return m_positions; }
    void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    int GetPositionCount() const { return static_cast<int>(m_positions.size()); }
    /// Resizes the list, new points at the origin.
    void SetPositionCount(int count) { m_positions.resize(static_cast<std::size_t>(std::max(count, 0))); }
    /// Sets point index; ignored out of range.
    void SetPosition(int index, Vector3 position);
    bool GetUseWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    float GetStartWidth() const { return m_startWidth; }
    float GetEndWidth() const { return m_endWidth; }
    void SetWidth(float start, float end)
    {
        m_startWidth = start;
        m_endWidth = end;
    }
    Color GetStartColor() const { return m_startColor; }
    Color GetEndColor() const { return m_endColor; }
    void SetColors(Color start, Color end)
    {
        m_startColor = start;
        m_endColor = end;
    }

    void Render(Painter& painter, const Matrix4x4& worldToScreen) override;

private:
    std::vector<Vector3> m_positions;
    bool m_useWorldSpace = true;
    bool m_loop = false;
    float m_startWidth = 0.1f;
    float m_endWidth = 0.1f;
    Color m_startColor = Color::White();
    Color m_endColor = Color::White();
};

} // namespace engine
