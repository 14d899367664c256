/*
 * Chooses which sequence runs on this object and does the object-side work for it. OnAwake and the
 * Play overloads call RunSequence with this player; the sequence calls back to find targets by
 * path, to save and restore their properties, and to report its end. The saved values sit in the
 * sequence's actions, not in the player.
 */
#include "framework/ui/animation/UIAnimSequencePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/animation/FadeChannel.h"
#include "framework/utilities/TransformExtensions.h"

namespace Vantu::UI
{

using Action = UIAnimSequence::SequenceAction;
using Type = UIAnimSequence::ActionType;

void UIAnimSequencePlayer::OnAwake()
{
    UIAnimSequence* current = CurrentAnimSequence();
    if (current == nullptr)
    {
        return;
    }
    // Playing wins when both flags are set. Preparing alone applies the starting states and leaves
    // the tweens waiting for a later Play.
    if (PlayOnAwake)
    {
        current->RunSequence(*this, false);
    }
    else if (SetToInitialStateOnAwake)
    {
        current->RunSequence(*this, true);
    }
}

void UIAnimSequencePlayer::Play()
{
    if (UIAnimSequence* current = CurrentAnimSequence())
    {
        current->RunSequence(*this, false);
    }
}

// Searches the list first, taking the first match and skipping null entries, then the default
// sequence. An unknown name starts nothing and keeps the earlier selection, but ResetAfterPlay has
// already been changed.
void UIAnimSequencePlayer::Play(const std::string& animationName, bool resetAfterPlay)
{
    ResetAfterPlay = resetAfterPlay;
    UIAnimSequence* found = nullptr;
    for (UIAnimSequence* sequence : m_animSequences)
    {
        if (sequence != nullptr && sequence->GetName() == animationName)
        {
            found = sequence;
            break;
        }
    }
    if (found == nullptr && m_defaultAnimSequence != nullptr && m_defaultAnimSequence->GetName() == animationName)
    {
        found = m_defaultAnimSequence;
    }
    if (found == nullptr)
    {
        return;
    }
    m_selectedAnimSequence = found;
    Play();
}

// This object's own name is tried first, so it wins over a child of the same name.
engine::Transform* UIAnimSequencePlayer::FindTargetFromPath(const std::string& path) const
{
    if (GetGameObject().GetName() == path)
    {
        return &GetTransform();
    }
    return GetTransform().Find(path);
}

// Answers an empty string both for an object without a parent and when no path to it is found.
std::string UIAnimSequencePlayer::GetChildPath(const engine::Transform& tf) const
{
    if (tf.GetParent() == nullptr)
    {
        return {};
    }
    return TransformExtensions::FindPathToChild(GetTransform(), tf).value_or(std::string());
}

// Has to match ResetActionToInitialState case by case: what is stored here in OrigVector or
// OrigFloat is written back there to the same property.
void UIAnimSequencePlayer::SaveActionOriginalState(Action& action, engine::RectTransform& rect)
{
    switch (action.Type)
    {
    case Type::Move:
    case Type::Fly:
    case Type::Shake: action.OrigVector = rect.GetAnchoredPosition3D(); break;
    case Type::RotateZ: action.OrigVector = rect.GetEulerAngles(); break;
    case Type::Scale: action.OrigVector = rect.GetLocalScale(); break;
    case Type::Fade:
        if (const FadeChannel channel(rect); channel.Has())
        {
            action.OrigFloat = channel.Get();
        }
        break;
    case Type::Show:
    case Type::Hide: action.OrigFloat = rect.GetGameObject().ActiveSelf() ? 1.0f : 0.0f; break;
    case Type::Event: break;
    }
}

void UIAnimSequencePlayer::ResetActionToInitialState(const UIAnimSequence::SequenceStep& step, const Action& action)
{
    // Looked up again by path, so a target that can no longer be found is skipped.
    auto* rect = dynamic_cast<engine::RectTransform*>(FindTargetFromPath(step.TargetPath));
    if (rect == nullptr)
    {
        return;
    }
    switch (action.Type)
    {
    case Type::Move:
    case Type::Fly:
    case Type::Shake: rect->SetAnchoredPosition3D(action.OrigVector); break;
    case Type::RotateZ: rect->SetEulerAngles(action.OrigVector); break;
    case Type::Scale: rect->SetLocalScale(action.OrigVector); break;
    case Type::Fade: FadeChannel(*rect).Set(action.OrigFloat); break;
    case Type::Show:
    case Type::Hide: rect->GetGameObject().SetActive(action.OrigFloat > 0.0f); break;
    case Type::Event: break;
    }
}

bool UIAnimSequencePlayer::HasDefaultState() const
{
    const UIAnimSequence* current = CurrentAnimSequence();
    return current != nullptr && current->HasSavedState();
}

void UIAnimSequencePlayer::OnCompleteTheWholeThing(UIAnimSequence& finished)
{
    // Comes before the callback because it clears Animating; a callback that calls Play would
    // otherwise be refused.
    finished.ResetToPreActionState(*this, ResetAfterPlay);
    if (onAnimationCompleted)
    {
        onAnimationCompleted();
    }
}

} // namespace Vantu::UI
