/*
 * Evaluates a colour ramp from two independent key lists, one for colour and one for alpha.
 * SetKeys clamps, sorts and trims both lists, and Evaluate depends on that order because Sample
 * finds the neighbouring keys by binary search.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

#include "engine/core/Mathf.h"

namespace engine
{
namespace
{
template <class Key>
void Normalise(std::vector<Key>& keys)
{
    for (Key& key : keys)
    {
        key.time = Mathf::Clamp01(key.time);
    }
    // The stable sort keeps keys of equal time in the order given, so two keys at 0.5 form a hard
    // step to the second one's value. Sorting before trimming means the latest keys are the ones
    // dropped.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (keys.size() > Gradient::MAX_KEYS)
    {
        keys.resize(Gradient::MAX_KEYS);
    }
}

/// The value at time between the keys around it; `read` takes a key's value, `mix` blends two.
template <class Key, class Value, class Read, class Mix>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Read read, Mix mix)
{
    if (keys.empty())
    {
        return fallback;
    }
    // Finds the first key later than time: with keys at 0, 0.5 and 1, time 0.75 lies between the
    // last two and blends them by 0.25 / 0.5 = 0.5.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    if (next == keys.begin())
    {
        return read(keys.front());
    }
    const Key& before = *(next - 1);
    if (next == keys.end() || mode == GradientMode::Fixed)
    {
        return read(before);
    }
    const float span = next->time - before.time;
    return mix(read(before), read(*next), span > 0.0f ? (time - before.time) / span : 1.0f);
}
} // namespace

Gradient Gradient::Between(Color start, Color end)
{
    Gradient gradient;
    gradient.SetKeys({{start, 0.0f}, {end, 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
    return gradient;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
{
    Normalise(colorKeys);
    Normalise(alphaKeys);
    m_colorKeys = std::move(colorKeys);
    m_alphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const
{
    const float t = Mathf::Clamp01(time);
    const Color colour = Sample(
        m_colorKeys, t, m_mode, Color::White(), [](const GradientColorKey& key) { return key.color; },
        [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
    const float alpha = Sample(
        m_alphaKeys, t, m_mode, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; },
        [](float a, float b, float f) { return Mathf::Lerp(a, b, f); });
    // The alpha blended from the colour keys is replaced, so only the alpha keys count.
    return colour.WithAlpha(alpha);
}

} // namespace engine
