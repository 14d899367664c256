#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "GameOptions.h"
#include "engine/core/Runtime.h"

namespace glimmer
{

/// Makes the runtime the options ask for, lets the installers register content and backends,
/// loads the boot scene and runs frames until a limit or a quit request.
class GameHarness
{
public:
    /// Registers scenes, templates, assets or servers on a fresh runtime.
    using Installer = std::function<void(engine::Runtime& runtime, const GameOptions& options)>;

    explicit GameHarness(GameOptions options);
    ~GameHarness();

    /// Adds a step run on the runtime before the boot scene loads, in the order added.
    void AddInstaller(Installer installer);
    /// Adds a step run on the runtime after the last frame (at a quit: before the quit reaches the
    /// managers), before it shuts down, in the order added.
    void AddFinisher(Installer finisher);
    /// Runs the game; answers the process exit code.
    int Run();
    /// The runtime while Run is running (for installers that keep it), else null.
    engine::Runtime* GetRuntime() const { return m_runtime.get(); }

private:
    bool LimitReached() const;
    /// The finishers, once a run.
    void RunFinishers();

    GameOptions m_options;
    std::vector<Installer> m_installers;
    std::vector<Installer> m_finishers;
    std::unique_ptr<engine::Runtime> m_runtime;
    long long m_framesRun = 0;
    bool m_finished = false;
};

} // namespace glimmer
