#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/data/GameplayEventPayloads.h"

namespace VurOzaCore
{

/// The HUD's moves counter: counts one step towards every new value ten times a second of real
/// time (up with a sound, down silently), never shows a negative number, and pulses in the
/// highlight colour at or below the highlight limit.
class MovesInfo : public Vantu::MonoBehaviour
{
public:
    /// Real seconds between two steps of the counter.
    static constexpr double STEP_SECONDS = 0.1;

    int m_highlightLimit = 5;
    engine::Color m_highlightColor{1.0f, 0.3f, 0.2f, 1.0f};
    float m_highlightScale = 1.2f;
    Vantu::GameEventListener movesChangedListener;
    Vantu::GameEventListener m_levelCompleteStartListener;

    /// A new number of moves left: shown at once the first time, else counted towards.
    void UpdateMovesInfo(GenericAmount* movesLeft);
    /// The level is complete: the counter runs down to 0.
    void OnLevelCompleted();
    /// Shows n (raised to 0), coloured by the limit.
    void UpdateMovesAmount(int newMovesLeftAmount);

    int ShownMovesAmount() const { return m_shownMovesAmount; }
    int TargetMovesAmount() const { return m_targetMovesAmount; }

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    double RealTime() const;

    engine::Ref<engine::TextGraphic> m_text;
    int m_shownMovesAmount = 0;
    int m_targetMovesAmount = 0;
    double m_lastTimeUpdatedMoves = 0.0;
    bool m_firstUpdate = true;
};

} // namespace VurOzaCore
