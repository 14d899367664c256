#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/kernel/MonoBehaviour.h"
#include "framework/ui/animation/UIAnimSequence.h"

namespace engine
{
class RectTransform;
class Transform;
} // namespace engine

namespace Vantu::UI
{

/// Plays a default sequence or one of its named sequences (a sequence's name is its asset name) on
/// its own children, saving what the actions touch and putting it back afterwards when asked.
class UIAnimSequencePlayer : public MonoBehaviour
{
public:
    UIAnimSequence* m_defaultAnimSequence = nullptr;
    std::vector<UIAnimSequence*> m_animSequences;
    std::function<void()> onAnimationCompleted;
    bool PlayOnAwake = true;
    bool SetToInitialStateOnAwake = true;
    bool ResetAfterPlay = true;
    bool Animating = false;

    /// Runs the current sequence.
    void Play();
    /// Sets ResetAfterPlay, then plays the first sequence of that name (else the default one of that
    /// name); nothing more when there is none.
    void Play(const std::string& animationName, bool resetAfterPlay);

    UIAnimSequence* CurrentAnimSequence() const
    {
        return m_selectedAnimSequence != nullptr ? m_selectedAnimSequence : m_defaultAnimSequence;
    }
    void SetCurrentAnimSequence(UIAnimSequence* sequence) { m_selectedAnimSequence = sequence; }
    /// The current sequence holds saved pre-run states.
    bool HasDefaultState() const;

    /// Its own transform when its object has that name, else the descendant at the "/" path.
    engine::Transform* FindTargetFromPath(const std::string& path) const;
    /// The path of tf below the player; empty for the player itself and for a root.
    std::string GetChildPath(const engine::Transform& tf) const;
    static void SaveActionOriginalState(UIAnimSequence::SequenceAction& action, engine::RectTransform& rect);
    void ResetActionToInitialState(const UIAnimSequence::SequenceStep& step,
                                   const UIAnimSequence::SequenceAction& action);
    /// The end of a run of finished (which need not be current any more): its states reset as
    /// ResetAfterPlay says, then onAnimationCompleted.
    void OnCompleteTheWholeThing(UIAnimSequence& finished);

protected:
    void OnAwake() override;

private:
    UIAnimSequence* m_selectedAnimSequence = nullptr;
};

} // namespace Vantu::UI
