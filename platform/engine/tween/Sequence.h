#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine
{

class TweenServer;

/// A timeline of tweens and callbacks. Append places after everything so far, Join alongside the last
/// appended, Insert at a time. A nested tween's delay is part of its length; its own loops play
/// inside the sequence (endless ones once). Sequence loops restart the whole timeline (Yoyo and
/// Incremental loop like Restart).
class Sequence final : public Tween
{
public:
    explicit Sequence(TweenServer& server) : m_server(server) {}

    /// Places tween after the current end; the sequence takes it over from the server.
    Sequence& Append(Tween& tween);
    /// Places tween at the start of the last appended one.
    Sequence& Join(Tween& tween);
    /// Places tween at time seconds of the timeline.
    Sequence& Insert(float time, Tween& tween);
    /// Adds a pause at the end.
    Sequence& AppendInterval(float seconds);
    /// Shifts everything later by seconds.
    Sequence& PrependInterval(float seconds);
    /// Calls callback at the current end.
    Sequence& AppendCallback(Callback callback);
    /// Calls callback at time seconds of the timeline.
    Sequence& InsertCallback(float time, Callback callback);

    float GetDuration() const override { return m_length; }

protected:
    void ApplyAt(float localTime, int loopIndex) override;
    void OnLoopRestart() override;

private:
    struct Entry
    {
        float time = 0.0f;
        std::shared_ptr<Tween> tween;
        Callback callback;
        bool fired = false;
    };

    Sequence& Place(float time, Tween& tween);

    TweenServer& m_server;
    std::vector<Entry> m_entries;
    float m_length = 0.0f;
    float m_lastAppendTime = 0.0f;
};

} // namespace engine
