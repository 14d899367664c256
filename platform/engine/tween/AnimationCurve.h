#pragma once

#include <span>
#include <vector>

namespace engine
{

/// One key of an AnimationCurve: a value at a time with the slopes on either side. An infinite tangent
/// makes the segment on that side a step.
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// How a curve continues outside the time span of its keys.
enum class WrapMode
{
    Clamp,
    Loop,
    PingPong,
};

/// A keyframed curve of one float over time, Hermite-interpolated between keys.
class AnimationCurve
{
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-curve from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// A flat line at value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    /// The value at time; 0 for a curve without keys, the key's value for a single key.
    float Evaluate(float time) const;

    /// Inserts a key in time order; answers its index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    /// Inserts a key with flat tangents; answers its index or -1 (see the other overload).
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    /// Replaces key index and keeps the order; answers the key's new index, or -1 for a bad index.
    int MoveKey(int index, const Keyframe& key);
    /// Removes key index; out-of-range indices are ignored.
    void RemoveKey(int index);

    std::span<const Keyframe> Keys() const { return m_keys; }
    int Length() const { return static_cast<int>(m_keys.size()); }

    WrapMode GetPreWrapMode() const { return m_preWrapMode; }
    void SetPreWrapMode(WrapMode mode) { m_preWrapMode = mode; }
    WrapMode GetPostWrapMode() const { return m_postWrapMode; }
    void SetPostWrapMode(WrapMode mode) { m_postWrapMode = mode; }

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> m_keys;
    WrapMode m_preWrapMode = WrapMode::Clamp;
    WrapMode m_postWrapMode = WrapMode::Clamp;
};

} // namespace engine
