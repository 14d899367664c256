/*
 * Evaluates keyframe curves by cubic Hermite interpolation, with separate wrap modes before the
 * first and after the last key. Evaluate wraps the time into the key range, finds the surrounding
 * keys by binary search and blends them. That search needs keys sorted by time, which the
 * constructor, AddKey and MoveKey maintain.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{

bool EarlierThan(const Keyframe& a, const Keyframe& b)
{
    return a.time < b.time;
}

float Hermite(const Keyframe& a, const Keyframe& b, float time)
{
    const float span = b.time - a.time;
    // An infinite tangent on either side makes a step that holds a's value until b. The span test
    // prevents a division by zero.
    if (span <= 0.0f || std::isinf(a.outTangent) || std::isinf(b.inTangent))
    {
        return a.value;
    }
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes per unit of time, hence the factor `span`. From (0, 0) to (2, 10) with
    // slopes of 5, time 1 gives s = 0.5 and 1.25 + 5 - 1.25 = 5.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * a.outTangent * span +
           (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * b.inTangent * span;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys))
{
    std::stable_sort(m_keys.begin(), m_keys.end(), EarlierThan);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1)
{
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value)
{
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

float AnimationCurve::WrapTime(float time) const
{
    const float first = m_keys.front().time;
    const float last = m_keys.back().time;
    const float span = last - first;
    const WrapMode mode = time < first ? m_preWrapMode : (time > last ? m_postWrapMode : WrapMode::Clamp);
    if (mode == WrapMode::Clamp || span <= 0.0f)
    {
        return std::clamp(time, first, last);
    }
    // PingPong repeats every two spans, the second one backwards. With keys from 0 to 2, time 3.5
    // becomes 1.5 for Loop, but 4 - 3.5 = 0.5 for PingPong.
    float local = std::fmod(time - first, mode == WrapMode::Loop ? span : 2.0f * span);
    // fmod keeps the sign of a time before the first key: -0.5 becomes 1.5 when looping over a
    // span of 2.
    if (local < 0.0f)
    {
        local += mode == WrapMode::Loop ? span : 2.0f * span;
    }
    if (mode == WrapMode::PingPong && local > span)
    {
        local = 2.0f * span - local;
    }
    return first + local;
}

float AnimationCurve::Evaluate(float time) const
{
    if (m_keys.empty())
    {
        return 0.0f;
    }
    if (m_keys.size() == 1 || std::isnan(time))
    {
        return m_keys.front().value;
    }
    time = WrapTime(time);
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), Keyframe{time, 0.0f, 0.0f, 0.0f}, EarlierThan);
    if (next == m_keys.end())
    {
        return m_keys.back().value;
    }
    if (next == m_keys.begin())
    {
        return next->value;
    }
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key)
{
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key, EarlierThan);
    // Refuses a second key at the same time, whereas the constructor and MoveKey accept one.
    if (at != m_keys.end() && at->time == key.time)
    {
        return -1;
    }
    const auto inserted = m_keys.insert(at, key);
    return static_cast<int>(inserted - m_keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key)
{
    if (index < 0 || index >= Length())
    {
        return -1;
    }
    // Erased first so that the search sees only the other keys; the returned index may differ from
    // the one passed in.
    m_keys.erase(m_keys.begin() + index);
    auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key, EarlierThan);
    const auto inserted = m_keys.insert(at, key);
    return static_cast<int>(inserted - m_keys.begin());
}

void AnimationCurve::RemoveKey(int index)
{
    if (index >= 0 && index < Length())
    {
        m_keys.erase(m_keys.begin() + index);
    }
}

} // namespace engine
