#pragma once

#include "engine/core/Transform.h"
#include "engine/tween/TweenServer.h"

namespace engine
{

class CanvasGroup;
class Graphic;
class RectTransform;
class SpriteRenderer;

/// Shortcuts that tween common properties; each tween targets the animated component, so it stops
/// quietly when that component (or its object) is destroyed. The runtime is the component's.
class Tweens
{
public:
    static Tweener<Vector3>& Move(Transform& transform, Vector3 to, float duration);
    static Tweener<Vector3>& LocalMove(Transform& transform, Vector3 to, float duration);
    static Tweener<Vector3>& Scale(Transform& transform, Vector3 to, float duration);
    static Tweener<Vector3>& Scale(Transform& transform, float to, float duration)
    {
        return Scale(transform, Vector3{to, to, to}, duration);
    }
    /// Turns to Euler angles (degrees) in world space, through the angles in between (so 360 turns once).
    static Tweener<Vector3>& Rotate(Transform& transform, Vector3 eulerAngles, float duration);
    static Tweener<Vector3>& LocalRotate(Transform& transform, Vector3 eulerAngles, float duration);
    static Tweener<Vector2>& AnchorPos(RectTransform& rect, Vector2 to, float duration);
    static Tweener<Vector2>& SizeDelta(RectTransform& rect, Vector2 to, float duration);
    static Tweener<float>& Fade(CanvasGroup& group, float to, float duration);
    /// Fades the graphic's colour alpha.
    static Tweener<float>& Fade(Graphic& graphic, float to, float duration);
    static Tweener<float>& Fade(SpriteRenderer& renderer, float to, float duration);
    static Tweener<Color>& ColorTo(Graphic& graphic, Color to, float duration);
    static Tweener<Color>& ColorTo(SpriteRenderer& renderer, Color to, float duration);
    /// Tweens a plain value from from to to, handing each step to onValue.
    static Tweener<float>& Value(Runtime& runtime, float from, float to, float duration,
                                 std::function<void(float)> onValue);
    /// Calls callback after delay seconds.
    static Tweener<float>& DelayedCall(Runtime& runtime, float delay, Tween::Callback callback, bool unscaled = false);
    static Sequence& NewSequence(Runtime& runtime);
    static int Kill(Runtime& runtime, int id, bool complete = false);
    /// Kills the tweens of a component, or of every component of a game object.
    static int Kill(Object& target, bool complete = false);
};

} // namespace engine
