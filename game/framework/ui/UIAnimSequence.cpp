/*
 * Turns a list of authored steps into delayed tweens on UI elements below a player. A run checks
 * the steps, saves the targets' original state, then builds one tween per action, with start times
 * worked out from the steps' delays and links. Preparing does the same but leaves the tweens
 * inactive and keeps their handles, so that a later run only has to activate them. The player
 * carries the shared flags: Animating blocks a second run, and HasDefaultState says that original
 * values are saved and can be put back.
 */
#include "framework/ui/UIAnimSequence.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/PerlinNoise.h"
#include "framework/ui/UIAnimSequencePlayer.h"

namespace Vantu::UI
{

namespace
{

using engine::Vector3;

// Null both when the path finds nothing and when the object found is not a RectTransform.
engine::RectTransform* TargetOf(UIAnimSequencePlayer& player, const std::string& path)
{
    return dynamic_cast<engine::RectTransform*>(player.FindTargetFromPath(path));
}

// Fly's signed offset along its axis: x for left and right, y for up and down.
Vector3 FlyOffset(UIAnimSequence::TravelDirection travel, float distance)
{
    switch (travel)
    {
    case UIAnimSequence::TravelDirection::Left: return {-distance, 0.0f, 0.0f};
    case UIAnimSequence::TravelDirection::Right: return {distance, 0.0f, 0.0f};
    case UIAnimSequence::TravelDirection::Up: return {0.0f, distance, 0.0f};
    // Down leaves the switch and takes the return below, which also gives the function a result
    // for a value outside the enum.
    case UIAnimSequence::TravelDirection::Down: break;
    }
    return {0.0f, -distance, 0.0f};
}

engine::Tweener<Vector3>& MovePosition(engine::TweenServer& tweens, engine::RectTransform& rect, Vector3 to, float duration)
{
    // The callbacks hold a checked reference, so a tween that outlives its target writes nothing.
    engine::Ref<engine::RectTransform> target = rect;
    return tweens.To<Vector3>([target] { return target ? target->GetAnchoredPosition3D() : Vector3{}; },
                              [target](Vector3 value) { if (target) target->SetAnchoredPosition3D(value); }, to, duration);
}

// The alpha the Fade action drives: the target's canvas group, else its graphic.
struct FadeChannel
{
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Graphic> graphic;

    explicit FadeChannel(engine::RectTransform& rect)
        : group(rect.GetComponent<engine::CanvasGroup>()), graphic(rect.GetComponent<engine::Graphic>())
    {
    }
    bool Has() const { return group || graphic; }
    // With neither a group nor a graphic this reads 0 and Set does nothing, so a fade changes
    // nothing on such a target.
    float Get() const { return group ? group->GetAlpha() : (graphic ? graphic->GetColor().a : 0.0f); }
    void Set(float alpha) const
    {
        if (group)
        {
            group->SetAlpha(alpha);
        }
        else if (graphic)
        {
            engine::Color color = graphic->GetColor();
            color.a = alpha;
            graphic->SetColor(color);
        }
    }
};

} // namespace

void UIAnimSequence::RunSequence(UIAnimSequencePlayer& player, bool dontStartYet)
{
    if (player.Animating)
        return;
    if (dontStartYet)
    {
        m_createdTweens.clear();
    }
    else if (player.HasDefaultState)
    {
        // The saved state marks the sequence as already built, so this path creates no tweens.
        // ResetToPreActionState with reset clears the flag, and the next run then builds afresh.
        for (const engine::TweenHandle& tween : m_createdTweens)
        {
            if (tween)
                tween->SetActive(true);
        }
        player.Animating = true;
        return;
    }

    // All steps are checked before the first target is touched, so a refused sequence leaves the
    // targets and the player's flags as they were.
    for (SequenceStep& step : Elements)
    {
        if (step.TargetPath.empty())
        {
            Debug::LogError("Step has no target object");
            return;
        }
    }
    // Saving needs its own pass: CreateTween moves, scales or fades some targets at once, so with
    // two steps on one target a single pass would save the second step's values from an already
    // changed target.
    for (SequenceStep& step : Elements)
    {
        engine::RectTransform* target = TargetOf(player, step.TargetPath);
        if (target == nullptr)
        {
            Debug::LogWarning(step.TargetPath + " in " + player.GetGameObject().GetName() + " has no RectTransform");
            continue;
        }
        for (SequenceAction& action : step.Actions)
            UIAnimSequencePlayer::SaveActionOriginalState(action, *target);
    }
    player.HasDefaultState = true;
    player.Animating = true;

    // `end` is the latest finish so far and `base` the start of the last unlinked step. Take A
    // (delay 0, duration 0.5), B linked (delay 0.2, duration 0.5) and C unlinked (delay 0.1,
    // duration 0.3). A starts at 0, B at 0 + 0.2 = 0.2 and ends at 0.7, C starts at 0.7 + 0.1 =
    // 0.8 and ends at 1.1. Several linked steps in a row all count from the same base, not from
    // each other.
    float end = 0.0f;
    float base = 0.0f;
    for (SequenceStep& step : Elements)
    {
        engine::RectTransform* target = TargetOf(player, step.TargetPath);
        if (target == nullptr)
            continue;
        float start = 0.0f;
        if (step.LinkToPrevious)
        {
            start = base + step.Delay;
        }
        else
        {
            start = end + step.Delay;
            base = start;
        }
        for (SequenceAction& action : step.Actions)
        {
            engine::Tween& tween = CreateTween(player, action, *target, step.Duration);
            tween.SetDelay(start);
            if (action.Curve)
                tween.SetEase(*action.Curve);
            else
                tween.SetEase(action.Easing);
            // The maximum matters for linked steps, as a short one may finish before the step it
            // is linked to.
            end = std::max(end, start + step.Duration);
            if (dontStartYet)
            {
                tween.SetActive(false);
                m_createdTweens.emplace_back(tween.shared_from_this());
                player.Animating = false;
            }
        }
    }

    engine::Ref<UIAnimSequencePlayer> owner = player;
    player.GetRuntime()
        .GetServer<engine::TweenServer>()
        .DelayedCall(end, [owner] {
            if (owner)
                owner->OnCompleteTheWholeThing();
        })
        .SetTarget(&player);
}

// Builds the tween for one action; the caller adds delay and easing. Starting poses are applied
// here, while building, so a target already waits in its starting pose during the delay, and
// actions built later read the pose that earlier ones left. Each action type must set `tween`,
// because it is dereferenced after the switch.
engine::Tween& UIAnimSequence::CreateTween(UIAnimSequencePlayer& player, SequenceAction& action,
                                           engine::RectTransform& target, float duration)
{
    engine::TweenServer& tweens = player.GetRuntime().GetServer<engine::TweenServer>();
    engine::Ref<engine::RectTransform> rect = target;
    const Vector3 position = target.GetAnchoredPosition3D();
    engine::Tween* tween = nullptr;
    switch (action.Type)
    {
    case ActionType::Move:
        // Move ignores Dir: Vector is the offset of the starting point, and the motion ends where
        // the target stood. From (10, 0, 0) with Vector (0, -50, 0) it runs from (10, -50, 0) back
        // to (10, 0, 0).
        target.SetAnchoredPosition3D(position + action.Vector);
        tween = &MovePosition(tweens, target, position, duration);
        break;
    case ActionType::RotateZ:
    {
        if (action.Dir == Direction::From)
        {
            Vector3 angles = target.GetLocalEulerAngles();
            angles.z -= action.Float;
            target.SetLocalEulerAngles(angles);
        }
        // The tween drives the amount turned, from 0 to Float, and adds it to the angle found when
        // it starts, so earlier rotation counts. With z at 30 and Float 90, To ends at 120, while
        // From first turns back to -60 and ends at 30. The value is shared because the start
        // callback writes it and the setter reads it.
        auto startZ = std::make_shared<float>(0.0f);
        auto& rotate = tweens.To<float>([] { return 0.0f; },
                                        [rect, startZ](float turned) {
                                            if (!rect)
                                                return;
                                            Vector3 angles = rect->GetLocalEulerAngles();
                                            angles.z = *startZ + turned;
                                            rect->SetLocalEulerAngles(angles);
                                        },
                                        action.Float, duration);
        rotate.OnStart([rect, startZ] {
            if (rect)
                *startZ = rect->GetLocalEulerAngles().z;
        });
        tween = &rotate;
        break;
    }
    case ActionType::Scale:
    {
        const Vector3 before = target.GetLocalScale();
        // Vector is an absolute scale, not a factor on the present one.
        if (action.Dir == Direction::From)
            target.SetLocalScale(action.Vector);
        tween = &tweens.To<Vector3>([rect] { return rect ? rect->GetLocalScale() : Vector3{}; },
                                    [rect](Vector3 value) { if (rect) rect->SetLocalScale(value); },
                                    action.Dir == Direction::From ? before : action.Vector, duration);
        break;
    }
    case ActionType::Fly:
    {
        const Vector3 offset = FlyOffset(action.Travel, action.Float);
        if (action.Dir == Direction::From)
        {
            target.SetAnchoredPosition3D(position + offset);
            tween = &MovePosition(tweens, target, position, duration);
        }
        else
        {
            auto& fly = MovePosition(tweens, target, position + offset, duration);
            // The end point is taken when the tween starts, so earlier motion counts.
            fly.OnStart([&fly, rect, offset] {
                if (rect)
                    fly.ChangeEndValue(rect->GetAnchoredPosition3D() + offset);
            });
            tween = &fly;
        }
        break;
    }
    case ActionType::Fade:
    {
        const FadeChannel channel(target);
        const float before = channel.Get();
        if (action.Dir == Direction::From)
            channel.Set(action.Float);
        tween = &tweens.To<float>([channel] { return channel.Get(); }, [channel](float alpha) { channel.Set(alpha); },
                                  action.Dir == Direction::From ? before : action.Float, duration);
        break;
    }
    case ActionType::Show:
    case ActionType::Hide:
    {
        const bool show = action.Type == ActionType::Show;
        engine::Ref<engine::GameObject> object = target.GetGameObject();
        // The zero delay is a placeholder: RunSequence sets the step's start time on the returned
        // tween.
        auto& call = tweens.DelayedCall(0.0f, [object, show] {
            if (object)
                object->SetActive(show);
        });
        call.SetDuration(duration);
        tween = &call;
        break;
    }
    case ActionType::Event:
    {
        auto& call = tweens.DelayedCall(0.0f, action.Event);
        call.SetDuration(duration);
        tween = &call;
        break;
    }
    case ActionType::Shake:
    {
        // The callbacks keep a plain pointer into the step's action list, so Elements and its
        // Actions must not be resized or replaced while this tween can still run.
        SequenceAction* shake = &action;
        engine::Runtime* runtime = &player.GetRuntime();
        auto& value = tweens.To<float>([] { return 1.0f; },
                                       [rect, shake, runtime](float strength) {
                                           if (!rect)
                                               return;
                                           const float t = runtime->GetTime().GameTime() * shake->Float;
                                           // Noise in 0..1 is centred by subtracting 0.5, so an
                                           // axis swings by at most half its Vector component:
                                           // with x = 20 that is 10 at full strength and 5 at
                                           // strength 0.5. Float sets how fast the noise is walked
                                           // through, and swapping the arguments gives x and y
                                           // different paths.
                                           const Vector3 offset{(PerlinNoise::Noise(t, 0.0f) - 0.5f) * shake->Vector.x,
                                                                (PerlinNoise::Noise(0.0f, t) - 0.5f) * shake->Vector.y,
                                                                0.0f};
                                           rect->SetAnchoredPosition3D(shake->LocalPosAtStart + offset * strength);
                                       },
                                       0.0f, duration);
        value.From(1.0f);
        // The rest position is read at the start rather than while building, so that motion by
        // earlier steps is kept.
        value.OnStart([rect, shake] {
            if (rect)
                shake->LocalPosAtStart = rect->GetAnchoredPosition3D();
        });
        value.OnComplete([rect, shake] {
            if (rect)
                rect->SetAnchoredPosition3D(shake->LocalPosAtStart);
        });
        tween = &value;
        break;
    }
    }
    tween->SetTarget(&target);
    return *tween;
}

// Animating is cleared in both modes, but values are put back only if a run saved them. Without
// reset, HasDefaultState stays set and the saved originals remain available for a later reset.
void UIAnimSequence::ResetToPreActionState(UIAnimSequencePlayer& player, bool reset)
{
    player.Animating = false;
    if (!reset || !player.HasDefaultState)
        return;
    for (const SequenceStep& step : Elements)
    {
        for (const SequenceAction& action : step.Actions)
            player.ResetActionToInitialState(step, action);
    }
    player.HasDefaultState = false;
}

} // namespace Vantu::UI
