#pragma once

namespace Vantu
{

/// Two-dimensional Perlin noise in 0..1, the same everywhere (fixed permutation).
struct PerlinNoise
{
    static float Noise(float x, float y);
};

} // namespace Vantu
