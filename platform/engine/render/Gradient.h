#pragma once

#include <vector>

#include "engine/core/Color.h"

namespace engine
{

struct GradientColorKey
{
    Color color = Color::White();
    /// 0 at the start, 1 at the end.
    float time = 0.0f;

    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey
{
    float alpha = 1.0f;
    float time = 0.0f;

    bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode
{
    /// Blends linearly between neighbouring keys.
    Blend,
    /// Holds each key's value until the next key.
    Fixed,
};

/// Colour and alpha over 0..1, each from its own keys, so a trail can fade without changing hue.
/// Without keys the colour is white and the alpha 1; before the first key and after the last the
/// nearest key holds.
class Gradient
{
public:
    static constexpr std::size_t MAX_KEYS = 8;

    Gradient() = default;
    /// Two keys of each kind: start at 0, end at 1.
    static Gradient Between(Color start, Color end);

    /// Sorts the keys by time, clamps their times to 0..1 and keeps the first MAX_KEYS of each.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& GetColorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& GetAlphaKeys() const { return m_alphaKeys; }
    GradientMode GetMode() const { return m_mode; }
    void SetMode(GradientMode mode) { m_mode = mode; }

    /// The colour at time (clamped to 0..1).
    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
    GradientMode m_mode = GradientMode::Blend;
};

} // namespace engine
