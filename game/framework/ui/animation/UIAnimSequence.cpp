/*
 * Turns the authored steps into delayed tweens on the player's targets. RunSequence checks the
 * paths, saves the original states, lets BuildTimeline create the tweens and schedules one call at
 * the end, which goes through the player back to ResetToPreActionState. Saving has to come first,
 * because creating a tween may already move, scale or fade its target. A preparing run parks its
 * tweens in m_createdTweens, where the next run finds and resumes them, and player.Animating
 * blocks a second run until the first has ended.
 */
#include "framework/ui/animation/UIAnimSequence.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/animation/FadeChannel.h"
#include "framework/ui/animation/PerlinNoise.h"
#include "framework/ui/animation/UIAnimSequencePlayer.h"

namespace Vantu::UI
{

namespace
{

using engine::Vector3;
using Action = UIAnimSequence::SequenceAction;
using Direction = UIAnimSequence::Direction;

// Null both when the path finds nothing and when the object found has no RectTransform; callers
// skip such a step.
engine::RectTransform* TargetOf(UIAnimSequencePlayer& player, const std::string& path)
{
    return dynamic_cast<engine::RectTransform*>(player.FindTargetFromPath(path));
}

engine::TweenServer& TweensOf(const engine::RectTransform& target)
{
    return target.GetRuntime().GetServer<engine::TweenServer>();
}

// Fly's signed offset along its axis: x for left and right, y for up and down.
Vector3 FlyOffset(UIAnimSequence::TravelDirection travel, float distance)
{
    switch (travel)
    {
    case UIAnimSequence::TravelDirection::Left: return {-distance, 0.0f, 0.0f};
    case UIAnimSequence::TravelDirection::Right: return {distance, 0.0f, 0.0f};
    case UIAnimSequence::TravelDirection::Up: return {0.0f, distance, 0.0f};
    // Down leaves the switch and shares the last return, which also gives a value for a number
    // outside the enum.
    case UIAnimSequence::TravelDirection::Down: break;
    }
    return {0.0f, -distance, 0.0f};
}

// Getter and setter hold a Ref instead of the reference passed in, because the tween outlives this
// call and the target may be destroyed meanwhile; the setter then does nothing.
engine::Tweener<Vector3>& MovePosition(engine::RectTransform& rect, Vector3 to, float duration)
{
    engine::Ref<engine::RectTransform> target = rect;
    return TweensOf(rect).To<Vector3>([target] { return target ? target->GetAnchoredPosition3D() : Vector3{}; },
                                      [target](Vector3 value) {
                                          if (target)
                                          {
                                              target->SetAnchoredPosition3D(value);
                                          }
                                      },
                                      to, duration);
}

// Displaces the target at once and tweens it back to where it was; Dir is not read. A target at
// (100, 50) with Vector (0, -200) jumps to (100, -150) and travels back to (100, 50).
engine::Tween& Move(const Action& action, engine::RectTransform& target, float duration)
{
    const Vector3 position = target.GetAnchoredPosition3D();
    target.SetAnchoredPosition3D(position + action.Vector);
    return MovePosition(target, position, duration);
}

// Turns by Float degrees in both directions of play. With z at 30 and Float 90, From first sets z
// to -60 and turns back up to 30, while To leaves z alone and turns from 30 to 120.
engine::Tween& RotateZ(const Action& action, engine::RectTransform& target, float duration)
{
    if (action.Dir == Direction::From)
    {
        Vector3 angles = target.GetLocalEulerAngles();
        angles.z -= action.Float;
        target.SetLocalEulerAngles(angles);
    }
    // The turn adds to the rotation the target has when the tween starts.
    engine::Ref<engine::RectTransform> rect = target;
    // Shared between the setter and the start callback, which both outlive this function; the
    // tween itself only counts the degrees turned, from 0 to Float.
    auto startZ = std::make_shared<float>(0.0f);
    auto& rotate = TweensOf(target).To<float>([] { return 0.0f; },
                                              [rect, startZ](float turned) {
                                                  if (rect)
                                                  {
                                                      Vector3 angles = rect->GetLocalEulerAngles();
                                                      angles.z = *startZ + turned;
                                                      rect->SetLocalEulerAngles(angles);
                                                  }
                                              },
                                              action.Float, duration);
    rotate.OnStart([rect, startZ] {
        if (rect)
        {
            *startZ = rect->GetLocalEulerAngles().z;
        }
    });
    return rotate;
}

engine::Tween& Scale(const Action& action, engine::RectTransform& target, float duration)
{
    // Read before the From branch overwrites the scale, since it is the end value there. At scale
    // 1 with Vector 0, From jumps to 0 and grows to 1; To shrinks from 1 to 0.
    const Vector3 before = target.GetLocalScale();
    if (action.Dir == Direction::From)
    {
        target.SetLocalScale(action.Vector);
    }
    engine::Ref<engine::RectTransform> rect = target;
    return TweensOf(target).To<Vector3>([rect] { return rect ? rect->GetLocalScale() : Vector3{}; },
                                        [rect](Vector3 value) {
                                            if (rect)
                                            {
                                                rect->SetLocalScale(value);
                                            }
                                        },
                                        action.Dir == Direction::From ? before : action.Vector, duration);
}

// With Travel Left, Float 300 and the target at x = 50, From jumps to -250 and flies in to 50,
// while To flies out from 50 to -250.
engine::Tween& Fly(const Action& action, engine::RectTransform& target, float duration)
{
    const Vector3 offset = FlyOffset(action.Travel, action.Float);
    const Vector3 position = target.GetAnchoredPosition3D();
    if (action.Dir == Direction::From)
    {
        target.SetAnchoredPosition3D(position + offset);
        return MovePosition(target, position, duration);
    }
    // Relative: the end point is taken when the tween starts, so earlier motion counts.
    return MovePosition(target, offset, duration).SetRelative();
}

engine::Tween& Fade(const Action& action, engine::RectTransform& target, float duration)
{
    const FadeChannel channel(target);
    // The alpha has to be read before From replaces it, because it is the value that From fades
    // to. At alpha 1 with Float 0, From jumps to 0 and fades in; To fades out.
    const float before = channel.Get();
    if (action.Dir == Direction::From)
    {
        channel.Set(action.Float);
    }
    return TweensOf(target).To<float>([channel] { return channel.Get(); },
                                      [channel](float alpha) { channel.Set(alpha); },
                                      action.Dir == Direction::From ? before : action.Float, duration);
}

// Show and Hide: the target's active flag changes when the step ends.
engine::Tween& Toggle(bool show, engine::RectTransform& target, float duration)
{
    engine::Ref<engine::GameObject> object = target.GetGameObject();
    // The step's length goes into the duration and not the delay, because BuildTimeline sets the
    // delay to the step's start. A step starting at 1 and lasting 0.5 switches the flag at 1.5.
    return TweensOf(target)
        .DelayedCall(0.0f,
                     [object, show] {
                         if (object)
                         {
                             object->SetActive(show);
                         }
                     })
        .SetDuration(duration);
}

// Built like Toggle, so the event is called when the step ends, not when it starts.
engine::Tween& EventCall(const Action& action, engine::RectTransform& target, float duration)
{
    return TweensOf(target).DelayedCall(0.0f, action.Event).SetDuration(duration);
}

// Subtracting 0.5 centres the noise, so the offset can go both ways: a sample of 0.75 with
// magnitude 20 gives 5, and 0.25 gives -5. x and y walk along different axes of the noise so that
// they do not move in step.
Vector3 ShakeOffset(const engine::Runtime& runtime, Vector3 magnitude, float frequency)
{
    const float t = runtime.GetTime().GameTime() * frequency;
    return {(PerlinNoise::Noise(t, 0.0f) - 0.5f) * magnitude.x, (PerlinNoise::Noise(0.0f, t) - 0.5f) * magnitude.y,
            0.0f};
}

// Fades from full strength to none around the position the target has when the tween starts.
engine::Tween& Shake(const Action& action, engine::RectTransform& target, float duration)
{
    engine::Ref<engine::RectTransform> rect = target;
    const Vector3 magnitude = action.Vector;
    const float frequency = action.Float;
    auto origin = std::make_shared<Vector3>();
    // The tweened value is the strength, running from 1 to 0, and the setter scales a fresh noise
    // offset by it: an offset of 5 becomes 2.5 at half strength. It is added to the stored origin,
    // not to the current position, so offsets do not pile up.
    auto& shake = TweensOf(target).To<float>([] { return 1.0f; },
                                             [rect, origin, magnitude, frequency](float strength) {
                                                 if (rect)
                                                 {
                                                     const Vector3 offset =
                                                         ShakeOffset(rect->GetRuntime(), magnitude, frequency);
                                                     rect->SetAnchoredPosition3D(*origin + offset * strength);
                                                 }
                                             },
                                             0.0f, duration);
    shake.From(1.0f);
    shake.OnStart([rect, origin] {
        if (rect)
        {
            *origin = rect->GetAnchoredPosition3D();
        }
    });
    // Puts the target back on its exact origin, whatever strength the easing leaves at the end.
    shake.OnComplete([rect, origin] {
        if (rect)
        {
            rect->SetAnchoredPosition3D(*origin);
        }
    });
    return shake;
}

// Applies the action's immediate set-up and makes its tween.
engine::Tween& CreateTween(const Action& action, engine::RectTransform& target, float duration)
{
    using Type = UIAnimSequence::ActionType;
    switch (action.Type)
    {
    case Type::Move: return Move(action, target, duration);
    case Type::RotateZ: return RotateZ(action, target, duration);
    case Type::Scale: return Scale(action, target, duration);
    case Type::Fly: return Fly(action, target, duration);
    case Type::Fade: return Fade(action, target, duration);
    case Type::Show: return Toggle(true, target, duration);
    case Type::Hide: return Toggle(false, target, duration);
    case Type::Event: return EventCall(action, target, duration);
    case Type::Shake: return Shake(action, target, duration);
    }
    // Reached only when Type holds a number outside the enum, such as 9; a new action type needs
    // its case above, and in the player's save and reset switches.
    throw std::logic_error("Unknown UI animation action type");
}

// The curve is followed only when the easing kind asks for it; a curve left on another kind stays unused.
void SetEasing(engine::Tween& tween, const Action& action)
{
    if (action.Easing == engine::Ease::Curve && action.Curve)
    {
        tween.SetEase(*action.Curve);
    }
    else
    {
        tween.SetEase(action.Easing);
    }
}

} // namespace

void UIAnimSequence::RunSequence(UIAnimSequencePlayer& player, bool dontStartYet)
{
    if (player.Animating)
    {
        return;
    }
    if (IsPrepared())
    {
        // A prepared run is resumed, and preparing it again changes nothing.
        if (!dontStartYet)
        {
            Resume(player);
        }
        return;
    }
    // Checked before anything is saved or changed, so a step without a path refuses the whole run
    // instead of leaving it half applied.
    if (!HasTargetPaths())
    {
        return;
    }
    SaveOriginalStates(player);
    // Stays false for a preparing run; otherwise the check at the top would refuse the later run
    // that is meant to resume it.
    player.Animating = !dontStartYet;
    // IsPrepared was false, so handles still in the list are dead; they go before Prepare appends
    // new ones.
    m_createdTweens.clear();
    ScheduleEnd(player, BuildTimeline(player, dontStartYet), dontStartYet);
}

// One handle that still refers to a tween is enough. An empty list, as after Resume, answers
// false, and the next run is then built anew.
bool UIAnimSequence::IsPrepared() const
{
    return std::any_of(m_createdTweens.begin(), m_createdTweens.end(),
                       [](const engine::TweenHandle& tween) { return static_cast<bool>(tween); });
}

bool UIAnimSequence::HasTargetPaths() const
{
    for (const SequenceStep& step : Elements)
    {
        if (step.TargetPath.empty())
        {
            Debug::LogError("Step has no target object");
            return false;
        }
    }
    return true;
}

void UIAnimSequence::SaveOriginalStates(UIAnimSequencePlayer& player)
{
    for (SequenceStep& step : Elements)
    {
        engine::RectTransform* target = TargetOf(player, step.TargetPath);
        if (target == nullptr)
        {
            Debug::LogWarning(step.TargetPath + " in " + player.GetGameObject().GetName() + " has no RectTransform");
            continue;
        }
        // States saved by an earlier run without reset stay: they are the ones before it.
        if (m_hasSavedState)
        {
            continue;
        }
        for (SequenceAction& action : step.Actions)
        {
            UIAnimSequencePlayer::SaveActionOriginalState(action, *target);
        }
    }
    // Set after the loop, because the check inside it would otherwise skip the actions of the
    // steps that follow the first one.
    m_hasSavedState = true;
}

// Keeps two times: end, when the latest action so far finishes, and base, when the last unlinked
// step starts. Take A (duration 0.5), B linked (delay 0.2, duration 1) and C unlinked (delay 0.1,
// duration 0.3): A starts at 0, B at 0 + 0.2 and ends at 1.2, C starts at 1.3, and the result is
// 1.6. A linked first step counts from 0.
float UIAnimSequence::BuildTimeline(UIAnimSequencePlayer& player, bool dontStartYet)
{
    float end = 0.0f;
    float base = 0.0f;
    for (const SequenceStep& step : Elements)
    {
        engine::RectTransform* target = TargetOf(player, step.TargetPath);
        if (target == nullptr)
        {
            // A step whose target is missing takes no time and leaves base alone, so later steps
            // move up.
            continue;
        }
        // A linked step starts with the last unlinked one; an unlinked one after everything so far.
        const float start = (step.LinkToPrevious ? base : end) + step.Delay;
        if (!step.LinkToPrevious)
        {
            base = start;
        }
        for (const SequenceAction& action : step.Actions)
        {
            // The set-up in CreateTween happens now, for the whole sequence, and not after the
            // step's delay: a From fade with a delay of 2 shows its starting alpha during those
            // two seconds.
            engine::Tween& tween = CreateTween(action, *target, step.Duration);
            tween.SetTarget(target);
            tween.SetDelay(start);
            SetEasing(tween, action);
            end = std::max(end, start + step.Duration);
            if (dontStartYet)
            {
                Prepare(tween);
            }
        }
    }
    return end;
}

// The end is a single delayed call, not a count of finished tweens, so it also comes when steps
// were skipped; without steps the delay is 0. The Refs make it do nothing if the player or the
// sequence is gone by then.
void UIAnimSequence::ScheduleEnd(UIAnimSequencePlayer& player, float end, bool dontStartYet)
{
    engine::Ref<UIAnimSequencePlayer> owner = player;
    engine::Ref<UIAnimSequence> sequence = this;
    engine::Tween& call = player.GetRuntime().GetServer<engine::TweenServer>().DelayedCall(end, [owner, sequence] {
        if (owner && sequence)
        {
            owner->OnCompleteTheWholeThing(*sequence);
        }
    });
    call.SetTarget(&player);
    // The end of a prepared run counts from its resumption, like its tweens.
    if (dontStartYet)
    {
        Prepare(call);
    }
}

// The handle kept here is how Resume reaches the inactive tween again.
void UIAnimSequence::Prepare(engine::Tween& tween)
{
    tween.SetActive(false);
    m_createdTweens.emplace_back(tween.shared_from_this());
}

void UIAnimSequence::Resume(UIAnimSequencePlayer& player)
{
    for (const engine::TweenHandle& tween : m_createdTweens)
    {
        if (tween)
        {
            tween->SetActive(true);
        }
    }
    // Emptied so that IsPrepared turns false; otherwise the next run would try to resume these
    // tweens again instead of building new ones.
    m_createdTweens.clear();
    player.Animating = true;
}

// Without reset the saved states stay, and later runs do not overwrite them. If a Fly to the right
// by 50 runs twice from x = 0, the target ends at 100, and a reset after the second run returns it
// to 0.
void UIAnimSequence::ResetToPreActionState(UIAnimSequencePlayer& player, bool reset)
{
    player.Animating = false;
    if (!reset || !m_hasSavedState)
    {
        return;
    }
    for (const SequenceStep& step : Elements)
    {
        for (const SequenceAction& action : step.Actions)
        {
            player.ResetActionToInitialState(step, action);
        }
    }
    // Lets the next run save the states it finds then.
    m_hasSavedState = false;
}

} // namespace Vantu::UI
