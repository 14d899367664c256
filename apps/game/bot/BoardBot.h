#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Vector3.h"

namespace VurOzaCore
{
class Booster;
class Matchable;
class VurOzaLevel;
} // namespace VurOzaCore

namespace glimmer
{

/// Plays a level for the headless harness: each time a move can be made (and the board has
/// settled) it taps, through the input queue, a ball of the largest group a tap pops. When the
/// level ends (or nothing changes for STUCK_SECONDS of simulated time) it keeps the summary; with
/// the level manager leading the level it then presses the popups that follow (continue after a
/// win; give up, then leave after a loss) until the flow ends the run, else it asks the runtime to
/// quit. A load the lives refuse ends the run as "no_lives".
class BoardBot
{
public:
    /// Simulated seconds without a change of moves or goals after which a level counts as stuck.
    static constexpr double STUCK_SECONDS = 60.0;
    /// Simulated seconds the popups after the end get before the bot quits the run itself.
    static constexpr double FLOW_END_SECONDS = 30.0;

    struct Summary
    {
        int level = 0;
        /// "completed", "out_of_moves", "stuck" or "no_lives".
        std::string result;
        int moves = 0;
        int64_t goalsLeft = 0;
        int frames = 0;
        double seconds = 0.0;
        /// Objects the spawner had to bring back from below the play area (fallen through the ground
        /// or past a wall).
        int fellOut = 0;
        /// Wall-clock milliseconds from Start to the end.
        long long wallMs = 0;
        /// The economy when the run ended.
        int lives = 0;
        int sagaLevel = 0;
        /// Boosters the bot tapped.
        int boosters = 0;
        /// Power-ups used; only with --power-ups, whose summary ends with " power_ups=N".
        std::optional<int> powerUps = std::nullopt;
    };

    /// Level 0: the level the level manager loads (the player's saga level).
    explicit BoardBot(int levelNumber) : m_levelNumber(levelNumber) {}

    /// Starts playing on the runtime (a routine owned by it).
    void Start(engine::Runtime& runtime);
    /// At the level's end only keep the summary: the caller presses the popups and ends the run.
    void HandOverAtEnd() { m_handOverAtEnd = true; }
    /// Whether the bot uses a held power-up when no group or booster can be tapped.
    void SetUsePowerUps(bool use) { m_usePowerUps = use; }
    /// The outcome once the level has ended.
    const std::optional<Summary>& Result() const { return m_result; }
    /// Reads the lives and the saga level into the summary (the run's last step).
    void ReadEconomy(engine::Runtime& runtime);
    /// "level=N result=R moves=M goals_left=G frames=F seconds=S fell_out=O wall_ms=W lives=L
    /// saga_level=S boosters=B".
    static std::string FormatSummary(const Summary& summary);
    /// The summary FormatSummary wrote (seconds to its two places); none for any other text.
    static std::optional<Summary> ParseSummary(std::string_view line);

private:
    enum class Ending
    {
        None,
        Completed,
        OutOfMoves,
    };

    engine::Routine Play(engine::Runtime& runtime);
    /// Finds and hooks the level root until it is there (and learns the saga level's number); false
    /// when the lives refused the level, which ends the run.
    bool LookForLevel(engine::Runtime& runtime, engine::Ref<VurOzaCore::VurOzaLevel>& hooked);
    /// The level has ended: keeps the summary, then (unless handing over) presses the flow's popups
    /// until the flow ends the run or FLOW_END_SECONDS pass, and quits.
    engine::Routine EndRun(engine::Runtime& runtime, VurOzaCore::VurOzaLevel& level);
    /// Whether a player would touch the board now: a move can be made, no goals popup, nothing
    /// spawning, and the board settled (or MAX_SETTLE_SECONDS since the last tap).
    static bool MayTap(VurOzaCore::VurOzaLevel& level, double sinceLastTap);
    /// Taps the screen point over two frames and counts the move (and the booster) it made.
    engine::Routine Tap(engine::Runtime& runtime, const engine::Ref<VurOzaCore::VurOzaLevel>& hooked,
                        engine::Vector3 screen, VurOzaCore::Booster* booster, int movesBefore);
    /// Wraps the level's stop hooks (keeping what was there) so the bot learns how the level ended.
    void Hook(VurOzaCore::VurOzaLevel& level);
    /// A ball the pointer reaches of the largest group a tap would pop, or null; its group's size in
    /// groupSize.
    static VurOzaCore::Matchable* ChooseBall(engine::Runtime& runtime, VurOzaCore::VurOzaLevel& level,
                                             std::size_t& groupSize);
    /// The idle booster whose blast area holds the most (balls count 1, other goal pieces 2), when
    /// that beats a group of groupSize; else null.
    static VurOzaCore::Booster* ChooseBooster(VurOzaCore::VurOzaLevel& level, std::size_t groupSize);
    /// Selects a power-up with stock and taps the board for it (on a ball for the hammer and the
    /// colour removal); whether it did.
    static engine::Routine UsePowerUp(engine::Runtime& runtime, VurOzaCore::VurOzaLevel& level, bool& used);
    /// Keeps the summary; quits unless `flowEndsTheRun`.
    void Finish(engine::Runtime& runtime, VurOzaCore::VurOzaLevel* level, std::string result,
                bool flowEndsTheRun = false);
    /// Presses the first flow popup that is open and idle; whether there was one.
    static bool PressFlowPopup();
    /// Whether the level manager runs the level's flow.
    static bool FlowRuns(engine::Runtime& runtime);
    /// Whether queued operations are on their way to the game server.
    static bool SyncRuns(engine::Runtime& runtime);

    int m_levelNumber;
    std::chrono::steady_clock::time_point m_started;
    int m_moves = 0;
    int m_boosters = 0;
    int m_powerUps = 0;
    bool m_usePowerUps = false;
    Ending m_ending = Ending::None;
    bool m_handOverAtEnd = false;
    std::optional<Summary> m_result;
};

} // namespace glimmer
