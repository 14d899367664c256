/*
 * Builds a timeline of entries, each a tween or a callback with a start time, and plays it back.
 * The building methods keep m_length at the end of the timeline and m_lastAppendTime at the start
 * of the latest append. Placing a tween moves its ownership from the server to the sequence, so
 * from then on ApplyAt alone moves it along. OnLoopRestart resets the entries before the next loop
 * plays.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/tween/TweenServer.h"

namespace engine
{

Sequence& Sequence::Place(float time, Tween& tween)
{
    std::shared_ptr<Tween> owned = &tween != this && !IsStarted() ? m_server.Adopt(tween) : nullptr;
    if (!owned)
    {
        Log::Error("A sequence takes only tweens of the tween server that are not placed yet, before it starts");
        return *this;
    }
    time = std::max(time, 0.0f);
    // The member's full duration is read once, here, so its delay and loops must be set before it
    // is placed. With a length of 2, a tween of 0.5 delay and 1 duration placed at 1 makes the
    // length 2.5.
    m_length = std::max(m_length, time + owned->GetFullDuration());
    m_entries.push_back(Entry{time, std::move(owned), {}, false});
    SetDurationValue(m_length);
    return *this;
}

Sequence& Sequence::Append(Tween& tween)
{
    // Taken before Place lets the length grow. After appending 1 s and then 2 s this holds 1,
    // which is where Join puts its tween.
    m_lastAppendTime = m_length;
    return Place(m_length, tween);
}

Sequence& Sequence::Join(Tween& tween)
{
    return Place(m_lastAppendTime, tween);
}

Sequence& Sequence::Insert(float time, Tween& tween)
{
    return Place(time, tween);
}

Sequence& Sequence::AppendInterval(float seconds)
{
    m_lastAppendTime = m_length;
    m_length += std::max(seconds, 0.0f);
    SetDurationValue(m_length);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    seconds = std::max(seconds, 0.0f);
    for (Entry& entry : m_entries)
    {
        entry.time += seconds;
    }
    m_length += seconds;
    // Shifted with the entries, so a later Join still lines up with the last appended tween.
    m_lastAppendTime += seconds;
    SetDurationValue(m_length);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback)
{
    return InsertCallback(m_length, std::move(callback));
}

Sequence& Sequence::InsertCallback(float time, Callback callback)
{
    time = std::max(time, 0.0f);
    m_entries.push_back(Entry{time, nullptr, std::move(callback), false});
    m_length = std::max(m_length, time);
    SetDurationValue(m_length);
    return *this;
}

void Sequence::ApplyAt(float localTime, int)
{
    // Entries play in timeline order; equal times keep the order they were added in. A callback may
    // add entries (played from the next step on) and so move the list: walk it by index, and hold
    // the running member or callback by value.
    std::vector<std::size_t> ordered(m_entries.size());
    std::iota(ordered.begin(), ordered.end(), std::size_t{0});
    std::stable_sort(ordered.begin(), ordered.end(),
                     [this](std::size_t a, std::size_t b) { return m_entries[a].time < m_entries[b].time; });
    for (std::size_t index : ordered)
    {
        if (!IsAlive())
        {
            return;
        }
        Entry& entry = m_entries[index];
        if (localTime < entry.time)
        {
            continue;
        }
        if (entry.tween)
        {
            const std::shared_ptr<Tween> tween = entry.tween;
            // The member gets an absolute time: at 2.5 s, an entry at 2 s goes to 0.5. A completed
            // member ignores the call until Rewind revives it.
            tween->Goto(localTime - entry.time);
        }
        else if (!entry.fired)
        {
            // Set before the call, because the callback may add entries, after which the reference
            // may no longer be valid.
            entry.fired = true;
            const Callback callback = entry.callback;
            if (callback)
            {
                callback();
            }
        }
    }
}

void Sequence::OnLoopRestart()
{
    // Backwards, so that where several members write the same value, the one added first writes
    // last and its start value stands.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
    {
        it->fired = false;
        if (it->tween)
        {
            it->tween->Rewind();
        }
    }
}

} // namespace engine
