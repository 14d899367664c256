#pragma once

#include <optional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine
{

enum class ScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize,
};

/// Sets the scale factor of the canvas on its object from the screen size. With ScaleWithScreenSize
/// the factor blends (logarithmically) between matching the reference width (match 0) and the
/// reference height (match 1).
class CanvasScaler : public Component
{
public:
    /// The portrait reference of the game's UI; matched on width by default.
    static constexpr Vector2 REFERENCE_RESOLUTION{750.0f, 1334.0f};

    ScaleMode GetScaleMode() const { return m_scaleMode; }
    void SetScaleMode(ScaleMode mode) { m_scaleMode = mode; }
    Vector2 GetReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { m_referenceResolution = resolution; }
    float GetMatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match) { m_match = Mathf::Clamp01(match); }
    /// The factor used with ConstantPixelSize.
    float GetScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor) { m_scaleFactor = factor; }

    /// The factor for a screen of the given size.
    float ComputeScaleFactor(Vector2 screenSize) const;
    /// Applies the factor to the canvas on this object.
    void Apply();

private:
    ScaleMode m_scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 m_referenceResolution = REFERENCE_RESOLUTION;
    float m_match = 0.0f;
    float m_scaleFactor = 1.0f;
    // The factor last applied and what it was computed from: the screen rarely changes.
    // Plain floats: compared exactly.
    struct Inputs
    {
        float screenX = 0.0f;
        float screenY = 0.0f;
        ScaleMode mode = ScaleMode::ScaleWithScreenSize;
        float referenceX = 0.0f;
        float referenceY = 0.0f;
        float match = 0.0f;
        float constant = 1.0f;
        bool operator==(const Inputs&) const = default;
    };
    std::optional<std::pair<Inputs, float>> m_applied;
};

} // namespace engine
