#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UIEvent.h"
#include "framework/kernel/SingletonMonoBehaviour.h"
#include "framework/routines/Coroutine.h"

namespace Vantu
{

/// The game-scope object on which both routine runners live: the framework's own scheduler
/// (routines stepped once per frame on a clock, stoppable by host and id) and the engine routines
/// started through Coroutines::Run.
class CoroutineRunner final : public SingletonMonoBehaviour<CoroutineRunner, SingletonScopeGame>
{
public:
    using CoroutinePtr = std::shared_ptr<Coroutine>;

    /// Adds the routine and steps it at once, so its body runs up to its first wait inside this
    /// call; a routine that finishes in that step is not kept.
    void Run(const CoroutinePtr& co);
    /// Stops the routine; false when it is not running here.
    bool Stop(const CoroutinePtr& co);
    /// Stops the first routine of the host with exactly that id; false when there is none.
    bool Stop(const engine::GameObject& host, std::string_view coroutineId);
    /// Stops every routine of the host whose id matches, or all of the host's for an empty id.
    void StopAll(const engine::GameObject& host, std::string_view coroutineId);
    /// Stops every routine of this scheduler and every engine routine on this object; the runner
    /// stays usable.
    void StopEverything();

    /// The routine being stepped right now, or null.
    CoroutinePtr Current() const;
    /// The running routines, in start order (a stopped entry may read null until the frame's walk ends).
    const std::vector<CoroutinePtr>& Coroutines() const { return m_coroutines; }

    /// Writes every running routine with its stack and clock to the engine log.
    void PrintState() const;
    /// Writes the current routine's stack to the engine log.
    void PrintStack() const;
    /// "Yield #<count>", then the ids from the routine up through its parents, one per line.
    static std::string GetStack(const Coroutine& co);

    engine::UIEvent<const Coroutine&> CoroutineStarted;
    engine::UIEvent<const Coroutine&> CoroutineFinished;
    engine::UIEvent<const Coroutine&> CoroutineStopped;

protected:
    void OnAwake() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    /// Steps one routine unless it is finished already; answers whether it is finished.
    bool UpdateCoroutine(Coroutine& co, const Coroutine::Clock& rootClock);
    void StopAt(std::size_t index);
    /// Takes an entry out: during the walk it is blanked and kept alive until the walk ends, since
    /// the routine may be the one running.
    void RemoveAt(std::size_t index);
    /// The root clock of the clocks manager, kept for when the manager is gone.
    const Coroutine::Clock& RootClock();

    std::vector<CoroutinePtr> m_coroutines;
    std::vector<CoroutinePtr> m_removedDuringWalk;
    Coroutine* m_currentCoroutine = nullptr;
    std::shared_ptr<Coroutine::Clock> m_rootClock;
    bool m_walking = false;
};

} // namespace Vantu
