/*
 * Builds tweens for common component properties by pairing a getter and a setter for one property
 * and handing them, with the end value, to the runtime's TweenServer. The component shortcuts go
 * through Make, which reaches the component by a weak reference and marks it as the tween's
 * target. Kill by object matches on that mark, so tweens from Value and DelayedCall, which get no
 * target here, are not found that way. The tween comes back by reference so the caller can chain
 * settings such as From or SetRelative.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{

TweenServer& ServerOf(const Component& component)
{
    return component.GetRuntime().GetServer<TweenServer>();
}

// Joins one property's accessors into a tween: get takes the component and returns a T, set takes
// the component and the new T. Nothing is read here. The getter runs when the tween first starts,
// so a tween that starts late begins from the value the property has by then, unless From has set
// one.
template <class T, class C, class Get, class Set>
Tweener<T>& Make(C& component, Get get, Set set, T to, float duration)
{
    // Held weakly like every tween lambda's target, so the lambdas are safe without the target check.
    Ref<C> target = component;
    // Once the component is gone the getter yields a default T and the setter does nothing.
    Tweener<T>& tween = ServerOf(component).template To<T>([target, get] { return target ? get(*target) : T{}; },
                                                           [target, set](T value) {
                                                               if (target)
                                                               {
                                                                   set(*target, value);
                                                               }
                                                           },
                                                           to, duration);
    // The target is the component itself, not its game object, which is why Kill on a game object
    // has to go through the components.
    tween.SetTarget(&component);
    return tween;
}

} // namespace

Tweener<Vector3>& Tweens::Move(Transform& transform, Vector3 to, float duration)
{
    // Getter and setter must use the same space. Reading a local position and writing a world one
    // would make the object jump on the first step.
    return Make(
        transform, [](Transform& t) { return t.GetPosition(); }, [](Transform& t, Vector3 v) { t.SetPosition(v); }, to,
        duration);
}

Tweener<Vector3>& Tweens::LocalMove(Transform& transform, Vector3 to, float duration)
{
    return Make(
        transform, [](Transform& t) { return t.GetLocalPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, to, duration);
}

Tweener<Vector3>& Tweens::Scale(Transform& transform, Vector3 to, float duration)
{
    return Make(
        transform, [](Transform& t) { return t.GetLocalScale(); }, [](Transform& t, Vector3 v) { t.SetLocalScale(v); },
        to, duration);
}

Tweener<Vector3>& Tweens::Rotate(Transform& transform, Vector3 eulerAngles, float duration)
{
    // Each angle is interpolated on its own and turned into a quaternion only when written. There
    // is no shortest way round: from a read angle of 350 to an end of 10 the object turns back
    // through 340 degrees, not forward through 20.
    return Make(
        transform, [](Transform& t) { return t.GetEulerAngles(); },
        [](Transform& t, Vector3 v) { t.SetRotation(Quaternion::Euler(v)); }, eulerAngles, duration);
}

Tweener<Vector3>& Tweens::LocalRotate(Transform& transform, Vector3 eulerAngles, float duration)
{
    // The same per-angle path as Rotate, but relative to the parent, so a turning parent still
    // carries the object along.
    return Make(
        transform, [](Transform& t) { return t.GetLocalEulerAngles(); },
        [](Transform& t, Vector3 v) { t.SetLocalRotation(Quaternion::Euler(v)); }, eulerAngles, duration);
}

Tweener<Vector2>& Tweens::AnchorPos(RectTransform& rect, Vector2 to, float duration)
{
    return Make(
        rect, [](RectTransform& r) { return r.GetAnchoredPosition(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, to, duration);
}

Tweener<Vector2>& Tweens::SizeDelta(RectTransform& rect, Vector2 to, float duration)
{
    return Make(
        rect, [](RectTransform& r) { return r.GetSizeDelta(); }, [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); },
        to, duration);
}

Tweener<float>& Tweens::Fade(CanvasGroup& group, float to, float duration)
{
    // SetAlpha clamps to 0..1, so an easing that overshoots to 1.1 shows as 1.
    return Make(
        group, [](CanvasGroup& g) { return g.GetAlpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, to,
        duration);
}

Tweener<float>& Tweens::Fade(Graphic& graphic, float to, float duration)
{
    // The colour is read again at each step and only its alpha replaced, so a change to red, green
    // or blue made meanwhile survives the fade.
    return Make(
        graphic, [](Graphic& g) { return g.GetColor().a; },
        [](Graphic& g, float a) { g.SetColor(g.GetColor().WithAlpha(a)); }, to, duration);
}

Tweener<float>& Tweens::Fade(SpriteRenderer& renderer, float to, float duration)
{
    return Make(
        renderer, [](SpriteRenderer& r) { return r.GetColor().a; },
        [](SpriteRenderer& r, float a) { r.SetColor(r.GetColor().WithAlpha(a)); }, to, duration);
}

Tweener<Color>& Tweens::ColorTo(Graphic& graphic, Color to, float duration)
{
    // Writes the whole colour at each step, so a Fade running on the same graphic competes with it
    // for the alpha.
    return Make(
        graphic, [](Graphic& g) { return g.GetColor(); }, [](Graphic& g, Color c) { g.SetColor(c); }, to, duration);
}

Tweener<Color>& Tweens::ColorTo(SpriteRenderer& renderer, Color to, float duration)
{
    return Make(
        renderer, [](SpriteRenderer& r) { return r.GetColor(); }, [](SpriteRenderer& r, Color c) { r.SetColor(c); }, to,
        duration);
}

// No component guards this tween, so whatever onValue captures must outlive it, or the tween must
// be killed first.
Tweener<float>& Tweens::Value(Runtime& runtime, float from, float to, float duration,
                              std::function<void(float)> onValue)
{
    Tweener<float>& tween =
        runtime.GetServer<TweenServer>().To<float>([from] { return from; }, std::move(onValue), to, duration);
    // Marks the start as set, so the getter is not needed at the start and GetStartValue is right
    // even before then.
    tween.From(from);
    return tween;
}

Tweener<float>& Tweens::DelayedCall(Runtime& runtime, float delay, Tween::Callback callback, bool unscaled)
{
    return runtime.GetServer<TweenServer>().DelayedCall(delay, std::move(callback), unscaled);
}

Sequence& Tweens::NewSequence(Runtime& runtime)
{
    return runtime.GetServer<TweenServer>().NewSequence();
}

int Tweens::Kill(Runtime& runtime, int id, bool complete)
{
    return runtime.GetServer<TweenServer>().Kill(id, complete);
}

// Returns how many tweens were killed. For a game object that covers tweens aimed at the object
// itself and at its components, but not those of its children.
int Tweens::Kill(Object& target, bool complete)
{
    if (auto* component = dynamic_cast<Component*>(&target))
    {
        return ServerOf(*component).KillTarget(target, complete);
    }
    auto* object = dynamic_cast<GameObject*>(&target);
    if (!object)
    {
        // Other kinds of object give no way to a runtime here, so nothing is killed.
        return 0;
    }
    TweenServer& server = object->GetRuntime().GetServer<TweenServer>();
    int killed = server.KillTarget(*object, complete);
    for (std::size_t i = 0; i < object->ComponentCount(); ++i)
    {
        killed += server.KillTarget(object->GetComponentAt(i), complete);
    }
    return killed;
}

} // namespace engine
