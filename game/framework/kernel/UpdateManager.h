#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "framework/kernel/MonoBehaviour.h"
#include "framework/kernel/SingletonMonoBehaviour.h"

namespace Vantu::Managers
{

/// The frame loop: once a frame it calls the registered components of the Update phase, then
/// (in the engine's late call) those of the LateUpdate phase, in list order; nothing runs while
/// the application is paused.
class UpdateManager final : public SingletonMonoBehaviour<UpdateManager, SingletonScopeGame>
{
public:
    enum class UpdatePhase
    {
        Update = 0,
        LateUpdate = 1,
    };

    static constexpr std::size_t INITIAL_UPDATE_LIST_SIZE = 128;

    /// Appends to the phase list; no duplicate check. Does nothing when no frame loop can be had.
    static void Register(UpdatePhase phase, MonoBehaviour& behaviour);
    /// Inserts at the front of the phase list, so the latest such entry runs first.
    static void RegisterHighPriority(UpdatePhase phase, MonoBehaviour& behaviour);
    /// Removes the first occurrence, if any. During the phase's own pass the entry is blanked
    /// instead, so the walk neither skips nor repeats anyone.
    static void Unregister(UpdatePhase phase, MonoBehaviour& behaviour);
    /// Whether the phase list holds the component; false when no frame loop can be had.
    static bool IsRegistered(UpdatePhase phase, const MonoBehaviour& behaviour);
    /// Drops every entry of a component that is being deleted; never creates the frame loop.
    static void Forget(MonoBehaviour& behaviour);

protected:
    void OnAwake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    // Plain pointers keep the pass as cheap as a hand-written loop; a component's destructor
    // blanks its entries (Forget), and blanks are pruned after the pass.
    using List = std::vector<MonoBehaviour*>;

    /// Runs one phase; components appended during the pass are called in the same pass.
    void RunPass(UpdatePhase phase);
    List& ListOf(UpdatePhase phase) { return m_registeredBehaviours[static_cast<std::size_t>(phase)]; }
    /// Takes an entry out: blanked during the phase's own pass, else erased.
    void RemoveAt(UpdatePhase phase, List::iterator entry);
    static UpdateManager* Available();

    // Indexed by the phase's value: phases are compared as plain integers.
    std::array<List, 2> m_registeredBehaviours;
    bool m_isPaused = false;
    // The phase being walked, and the front insertions made during the current call of the walk.
    int m_passPhase = -1;
    std::size_t m_frontInsertions = 0;
};

} // namespace Vantu::Managers
