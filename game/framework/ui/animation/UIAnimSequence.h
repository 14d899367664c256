#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine
{
class Tween;
}

namespace Vantu::UI
{

class UIAnimSequencePlayer;

/// An authored UI animation: steps that each name a target below the playing object and carry
/// actions sharing the step's start and duration. One sequence serves one playing player at a time.
class UIAnimSequence : public engine::Asset
{
public:
    enum class ActionType
    {
        Move = 0,
        RotateZ = 1,
        Scale = 2,
        Fly = 3,
        Fade = 4,
        Show = 5,
        Hide = 6,
        Event = 7,
        Shake = 8,
    };
    enum class Direction
    {
        From = 0,
        To = 1,
    };
    enum class TravelDirection
    {
        Left = 0,
        Right = 1,
        Up = 2,
        Down = 3,
    };

    struct SequenceAction
    {
        ActionType Type = ActionType::Move;
        engine::Ease Easing = engine::Ease::OutQuad;
        /// Followed when Easing is the curve kind.
        std::optional<engine::AnimationCurve> Curve;
        engine::Vector3 Vector;
        float Float = 0.0f;
        Direction Dir = Direction::From;
        TravelDirection Travel = TravelDirection::Left;
        std::function<void()> Event;
        /// The pre-run position, rotation angles or scale, saved by the player.
        engine::Vector3 OrigVector;
        /// The pre-run alpha or active flag (1 or 0), saved by the player.
        float OrigFloat = 0.0f;
    };

    struct SequenceStep
    {
        bool LinkToPrevious = false;
        std::string TargetPath;
        float Delay = 0.0f;
        float Duration = 0.0f;
        std::vector<SequenceAction> Actions;
    };

    std::vector<SequenceStep> Elements;

    /// Runs the sequence on the player's children; with dontStartYet only prepares it (initial
    /// states applied, tweens and the end call made inactive until the next run resumes them). A run
    /// is refused while the player is animating. States already saved are kept, so a reset always
    /// returns to the state before the first of several runs.
    void RunSequence(UIAnimSequencePlayer& player, bool dontStartYet);
    /// Ends a run; with reset the saved states are put back.
    void ResetToPreActionState(UIAnimSequencePlayer& player, bool reset);

    /// The actions hold saved pre-run states.
    bool HasSavedState() const { return m_hasSavedState; }
    /// A preparing run waits to be resumed.
    bool IsPrepared() const;

private:
    bool HasTargetPaths() const;
    void SaveOriginalStates(UIAnimSequencePlayer& player);
    /// Creates every step's tweens; answers when the last one ends.
    float BuildTimeline(UIAnimSequencePlayer& player, bool dontStartYet);
    void ScheduleEnd(UIAnimSequencePlayer& player, float end, bool dontStartYet);
    /// Holds tween back until the next run resumes the preparation.
    void Prepare(engine::Tween& tween);
    void Resume(UIAnimSequencePlayer& player);

    /// The tweens and end call of the last preparing run, inactive until resumed.
    std::vector<engine::TweenHandle> m_createdTweens;
    bool m_hasSavedState = false;
};

} // namespace Vantu::UI
