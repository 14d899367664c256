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
class RectTransform;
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
        /// Set: follow this curve instead of Easing.
        std::optional<engine::AnimationCurve> Curve;
        engine::Vector3 Vector;
        float Float = 0.0f;
        Direction Dir = Direction::From;
        TravelDirection Travel = TravelDirection::Left;
        std::function<void()> Event;
        engine::Vector3 OrigVector;
        float OrigFloat = 0.0f;
        engine::Vector3 LocalPosAtStart;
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
    /// states applied, tweens made inactive). A run is refused while the player is animating.
    void RunSequence(UIAnimSequencePlayer& player, bool dontStartYet);
    /// Ends a run; with reset the saved states are put back.
    void ResetToPreActionState(UIAnimSequencePlayer& player, bool reset);

private:
    engine::Tween& CreateTween(UIAnimSequencePlayer& player, SequenceAction& action, engine::RectTransform& target,
                               float duration);

    std::vector<engine::TweenHandle> m_createdTweens;
};

} // namespace Vantu::UI
