/*
 * Owns the free tweens and advances them once per frame. Tweens created while Update walks
 * m_tweens wait in m_added and join the main list afterwards. Killing only marks a tween; Update
 * later removes it along with the completed ones. Lookups and kills therefore search both lists
 * and skip tweens that are no longer alive.
 */
#include "engine/tween/TweenServer.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine
{

TweenServer::TweenServer(Runtime& runtime) : m_runtime(runtime) {}

TweenServer::~TweenServer() = default;

// During an update the new tween goes to the waiting list, so it does not advance in the frame
// that made it.
void TweenServer::Add(std::shared_ptr<Tween> tween)
{
    (m_updating ? m_added : m_tweens).push_back(std::move(tween));
}

Sequence& TweenServer::NewSequence()
{
    auto sequence = std::make_shared<Sequence>(*this);
    // The reference outlasts the move, since the list holds pointers and the object itself stays
    // in place.
    Sequence& result = *sequence;
    Add(std::move(sequence));
    return result;
}

Tweener<float>& TweenServer::DelayedCall(float delay, Tween::Callback callback, bool unscaled)
{
    // A tween of zero duration whose setter does nothing: it completes on the first advance that
    // reaches the delay. With a delay of 0.5 and steps of 0.2, that is the third, at 0.6.
    Tweener<float>& tween = To<float>([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f);
    tween.SetDelay(delay);
    tween.SetUpdate(unscaled);
    tween.SetEase(Ease::Linear);
    tween.OnComplete(std::move(callback));
    return tween;
}

std::shared_ptr<Tween> TweenServer::Adopt(Tween& tween)
{
    for (std::vector<std::shared_ptr<Tween>>* list : {&m_tweens, &m_added})
    {
        auto it = std::find_if(list->begin(), list->end(), [&tween](const auto& t) { return t.get() == &tween; });
        if (it != list->end())
        {
            // Taken out before the erase, so the tween always has an owner.
            std::shared_ptr<Tween> owned = std::move(*it);
            list->erase(it);
            return owned;
        }
    }
    return nullptr;
}

template <class F>
int TweenServer::KillWhere(F&& match, bool complete)
{
    int killed = 0;
    for (std::vector<std::shared_ptr<Tween>>* list : {&m_tweens, &m_added})
    {
        // Callbacks of a killed tween may add tweens, so iterate over a copy.
        const std::vector<std::shared_ptr<Tween>> copy = *list;
        for (const std::shared_ptr<Tween>& tween : copy)
        {
            // Checked at each turn, as the callback of an earlier tween may have killed this one;
            // it is then not counted.
            if (tween->IsAlive() && match(*tween))
            {
                tween->Kill(complete);
                ++killed;
            }
        }
    }
    return killed;
}

int TweenServer::Kill(int id, bool complete)
{
    return KillWhere([id](const Tween& t) { return t.GetId() == id; }, complete);
}

int TweenServer::KillTarget(const Object& target, bool complete)
{
    // GetTarget is null for a missing or destroyed target, which never equals the address of a
    // live object.
    return KillWhere([&target](const Tween& t) { return t.GetTarget() == &target; }, complete);
}

void TweenServer::KillAll(bool complete)
{
    KillWhere([](const Tween&) { return true; }, complete);
}

bool TweenServer::IsTweening(int id) const
{
    return std::any_of(m_tweens.begin(), m_tweens.end(),
                       [id](const auto& t) { return t->IsAlive() && t->GetId() == id; }) ||
           std::any_of(m_added.begin(), m_added.end(),
                       [id](const auto& t) { return t->IsAlive() && t->GetId() == id; });
}

bool TweenServer::IsTweening(const Object& target) const
{
    auto match = [&target](const auto& t) { return t->IsAlive() && t->GetTarget() == &target; };
    return std::any_of(m_tweens.begin(), m_tweens.end(), match) || std::any_of(m_added.begin(), m_added.end(), match);
}

int TweenServer::GetTweenCount() const
{
    auto alive = [](const auto& t) { return t->IsAlive(); };
    return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(), alive) +
                            std::count_if(m_added.begin(), m_added.end(), alive));
}

void TweenServer::Update(float scaledDeltaTime, float unscaledDeltaTime)
{
    m_updating = true;
    // Index loop: Adopt may take entries out while callbacks run.
    for (std::size_t i = 0; i < m_tweens.size(); ++i)
    {
        // This copy keeps the tween alive through its own callbacks, even if one of them has it
        // adopted.
        std::shared_ptr<Tween> tween = m_tweens[i];
        tween->Advance(tween->IsUnscaled() ? unscaledDeltaTime : scaledDeltaTime);
    }
    m_updating = false;
    std::vector<std::shared_ptr<Tween>> finished;
    // Dead tweens move to finished, which holds them until their OnKill has run.
    std::erase_if(m_tweens, [&finished](const std::shared_ptr<Tween>& t) {
        if (t->IsAlive())
        {
            return false;
        }
        finished.push_back(t);
        return true;
    });
    // Merged only after the walk, so these tweens first advance in the next Update.
    for (std::shared_ptr<Tween>& tween : m_added)
    {
        m_tweens.push_back(std::move(tween));
    }
    m_added.clear();
    // Finished tweens get their OnKill once they are out of the list.
    for (const std::shared_ptr<Tween>& tween : finished)
    {
        // Marks a completed tween as killed and runs its OnKill; for one that was killed earlier
        // this does nothing, so the callback does not run twice. Both lists are settled by now, so
        // the callback may add tweens directly.
        tween->Kill();
    }
}

void TweenServer::OnUpdate()
{
    const Time& time = m_runtime.GetTime();
    Update(time.DeltaTime(), time.UnscaledDeltaTime());
}

} // namespace engine
