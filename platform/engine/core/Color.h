/*
 * Defines a float colour for arithmetic and an 8-bit colour for storage, each implicitly
 * convertible to the other. Float results may leave 0..1 and are only brought back into range on
 * conversion to bytes.
 */
#pragma once

#include <cstdint>

#include "engine/core/Mathf.h"

namespace engine
{

struct Color32;

/// A colour with float channels in 0..1 (not clamped until converted to Color32).
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Only declared here, because Color32 is still incomplete; the body follows that struct.
    constexpr Color(Color32 c);

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Alpha takes part as well: two opaque colours add up to an alpha of 2.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Compares floats exactly, so colours reached by different arithmetic may differ.
    constexpr bool operator==(const Color&) const = default;
    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Because t is clamped, the result stays between the ends: from 0.2 to 0.6, t = 0.5 gives 0.4
    // and t = 3 gives 0.6.
    static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * Mathf::Clamp01(t); }
};

/// A colour with 8-bit channels.
struct Color32
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_)
    {}
    /// Converts with clamping to 0..1 and rounding.
    constexpr Color32(Color c) : r(Channel(c.r)), g(Channel(c.g)), b(Channel(c.b)), a(Channel(c.a)) {}
    constexpr bool operator==(const Color32&) const = default;

private:
    static constexpr std::uint8_t Channel(float value)
    {
        // The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128. Full
        // scale gives 255.5, which truncates to 255 and still fits the byte.
        return static_cast<std::uint8_t>(Mathf::Clamp01(value) * 255.0f + 0.5f);
    }
};

// A byte survives the round trip: 128 becomes about 0.502, which converts back to 128.
constexpr Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

} // namespace engine
