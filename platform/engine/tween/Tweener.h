#pragma once

#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine
{

namespace detail
{
inline float Interpolate(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t)
{
    return a + (b - a) * t;
}
inline Vector3 Interpolate(Vector3 a, Vector3 b, float t)
{
    return a + (b - a) * t;
}
inline Color Interpolate(Color a, Color b, float t)
{
    return a + (b - a) * t;
}
} // namespace detail

/// Tweens one value from its value at the start (or a set start) to an end value. Easing may overshoot.
template <class T>
class Tweener final : public Tween
{
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    /// Use TweenServer::To or the Tweens shortcuts.
    Tweener(Getter getter, Setter setter, T endValue, float duration)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(endValue)
    {
        SetDurationValue(duration > 0.0f ? duration : 0.0f);
    }

    /// Starts from value instead of the value read when the tween starts.
    Tweener& From(T value)
    {
        m_start = value;
        m_fromSet = true;
        return *this;
    }
    /// The end value is an offset from the start value.
    Tweener& SetRelative(bool relative = true)
    {
        m_relative = relative;
        return *this;
    }
    /// Sets one loop's length (before the tween starts).
    Tweener& SetDuration(float duration)
    {
        SetDurationValue(duration > 0.0f ? duration : 0.0f);
        return *this;
    }
    /// Moves the end point; may be called from OnStart to aim from where the tween really starts.
    void ChangeEndValue(T value)
    {
        m_end = value;
        m_relativeApplied = false;
    }
    T GetStartValue() const { return m_start; }
    T GetEndValue() const { return m_relative && !m_relativeApplied ? m_start + m_end : m_end; }

protected:
    void OnFirstStart() override
    {
        if (!m_fromSet && m_getter)
        {
            m_start = m_getter();
        }
    }

    void ApplyAt(float localTime, int loopIndex) override
    {
        if (m_relative && !m_relativeApplied)
        {
            m_end = m_start + m_end;
            m_relativeApplied = true;
        }
        const float duration = GetDuration();
        float t = duration > 0.0f ? localTime / duration : 1.0f;
        T from = m_start;
        T to = m_end;
        if (GetLoopType() == LoopType::Yoyo && loopIndex % 2 == 1)
        {
            t = 1.0f - t;
        }
        else if (GetLoopType() == LoopType::Incremental)
        {
            from = m_start + (m_end - m_start) * static_cast<float>(loopIndex);
            to = from + (m_end - m_start);
        }
        if (m_setter)
        {
            m_setter(detail::Interpolate(from, to, EaseValue(t)));
        }
    }

private:
    Getter m_getter;
    Setter m_setter;
    T m_start{};
    T m_end;
    bool m_fromSet = false;
    bool m_relative = false;
    bool m_relativeApplied = false;
};

} // namespace engine
