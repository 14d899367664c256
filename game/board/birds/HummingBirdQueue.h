#pragma once

#include <set>

namespace engine
{
class Runtime;
}

namespace VurOzaCore
{

/// The hummingbirds' turns: each woken bird takes the next number and acts only when its number
/// comes up. A bird that finishes or is removed passes its turn, so a bird taken off the board before
/// its turn never holds the others up. Cleared when a level starts. A value of the run's registry.
class HummingBirdQueue
{
public:
    /// The run's queue, made on first use.
    static HummingBirdQueue& Of(engine::Runtime& runtime);

    /// The next turn number.
    int TakeTurn() { return m_birdsActivated++; }
    /// Whether it is this turn's go.
    bool IsTurn(int turn) const { return turn == m_birdQueue; }
    /// The turn is over: the next number not yet passed comes up.
    void PassTurn(int turn);
    /// Turn numbers handed out so far.
    int BirdsActivated() const { return m_birdsActivated; }
    /// The number whose turn it is.
    int CurrentTurn() const { return m_birdQueue; }
    /// Starts numbering afresh.
    void Clear();

private:
    int m_birdsActivated = 0;
    int m_birdQueue = 0;
    /// Turns passed before they came up.
    std::set<int> m_passed;
};

} // namespace VurOzaCore
