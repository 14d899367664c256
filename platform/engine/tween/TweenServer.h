#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineServer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

namespace engine
{

class Runtime;

/// Owns and advances the tweens, once per frame after the components' Update, each on game or real
/// time. Tweens made during that advance first move in the next frame. Finished and killed tweens
/// are dropped at the end of the advance.
class TweenServer final : public EngineServer
{
public:
    explicit TweenServer(Runtime& runtime);
    ~TweenServer() override;

    /// A tween of a value read with getter and written with setter, to endValue over duration seconds.
    template <class T>
    Tweener<T>& To(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter, T endValue, float duration)
    {
        auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
        Tweener<T>& result = *tween;
        Add(std::move(tween));
        return result;
    }
    /// An empty sequence.
    Sequence& NewSequence();
    /// Calls callback after delay seconds (of real time when unscaled). Its duration adds to the wait.
    Tweener<float>& DelayedCall(float delay, Tween::Callback callback, bool unscaled = false);

    /// Kills the playing tweens with the id; answers how many.
    int Kill(int id, bool complete = false);
    /// Kills the playing tweens animating target; answers how many.
    int KillTarget(const Object& target, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(int id) const;
    bool IsTweening(const Object& target) const;
    /// Tweens owned by the server that still play or wait (sequence members not counted).
    int GetTweenCount() const;

    /// Takes a tween out of the server's list for a sequence; null when it is not in it.
    std::shared_ptr<Tween> Adopt(Tween& tween);
    /// Advances every tween by the frame's times.
    void Update(float scaledDeltaTime, float unscaledDeltaTime);

    void OnUpdate() override;

private:
    void Add(std::shared_ptr<Tween> tween);
    template <class F>
    int KillWhere(F&& match, bool complete);

    Runtime& m_runtime;
    std::vector<std::shared_ptr<Tween>> m_tweens;
    std::vector<std::shared_ptr<Tween>> m_added;
    bool m_updating = false;
};

} // namespace engine
