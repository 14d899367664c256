#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "GameOptions.h"
#include "bot/BoardBot.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace engine
{
class GameObject;
}

namespace glimmer
{

/// Plays the main road as a player would, through the input queue: from the splash into the first
/// level or onto the map, claims the map's chests, opens the play popup and plays, lets a BoardBot
/// play the board, then continues from the result; for a number of saga levels, ending on the map.
/// At each stop it can write a numbered screenshot ("01-splash.png", "02-level.png"...).
class MainRoadBot
{
public:
    /// Simulated seconds any one stop may take before the run is given up.
    static constexpr double STOP_SECONDS = 90.0;
    /// The wait for a bought bundle: the store tells the game server over a real connection while
    /// the headless clock runs flat out.
    static constexpr double PURCHASE_SECONDS = 900.0;

    /// `buyProduct`: the store product bought in the shop from the map at the end; empty for none.
    MainRoadBot(int levels, std::string screenshotsDir, std::string buyProduct = {});
    ~MainRoadBot();

    void Start(engine::Runtime& runtime);
    /// The levels' summary lines, in order.
    const std::vector<std::string>& Summaries() const { return m_summaries; }
    /// Whether every stop was reached and the run ended on the map.
    bool Succeeded() const { return m_succeeded; }

private:
    engine::Routine Drive(engine::Runtime& runtime);
    /// Waits frame by frame until ready answers true; false (logged) after STOP_SECONDS.
    engine::Routine WaitFor(engine::Runtime& runtime, const char* what, std::function<bool()> ready, bool& reached,
                            double seconds = STOP_SECONDS);
    /// Taps the centre of the object's rect: pointer down, a frame, pointer up, a frame.
    static engine::Routine Tap(engine::Runtime& runtime, engine::GameObject* object);
    /// On the map: claims every chest, then waits for the starting sequence to end.
    engine::Routine SettleOnMap(engine::Runtime& runtime, bool& reached);
    /// From the map: settles on it, taps the play button, waits for the play popup and taps its play
    /// button, then waits for the uncovered level.
    engine::Routine FromMapIntoLevel(engine::Runtime& runtime, bool& reached);
    /// In the level: waits for the goals popup and the board at rest, then lets a BoardBot play until
    /// the level ends and keeps its summary line.
    engine::Routine PlayLevel(engine::Runtime& runtime, bool& reached);
    /// From the map at rest: opens the settings, pictures them and closes them again.
    engine::Routine VisitSettings(engine::Runtime& runtime, bool& reached);
    /// After the level: waits for the result, then continues after a win, or gives up and leaves after
    /// a loss, until the map is back.
    engine::Routine LeaveResult(engine::Runtime& runtime, bool& reached);
    /// On the map: opens the shop through the resource bar, taps the product's card and claims the
    /// bought popup once the bundle came; prints the coins before and after.
    engine::Routine BuyInShop(engine::Runtime& runtime, bool& reached);
    void Shoot(engine::Runtime& runtime, const std::string& name);

    int m_levels;
    std::string m_screenshotsDir;
    std::string m_buyProduct;
    int m_shots = 0;
    std::vector<std::unique_ptr<BoardBot>> m_boards;
    std::vector<std::string> m_summaries;
    bool m_succeeded = false;
};

/// Runs the game with the main-road bot for options.botLevels levels, then prints each level's summary line; answers
/// the exit code (1 when a stop was not reached).
int RunMainRoadBot(const GameOptions& options, const std::function<void(GameHarness&)>& addGame);

} // namespace glimmer
