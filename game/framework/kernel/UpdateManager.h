#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
    /// Takes the first entry of the component out like Unregister and answers its place in the
    /// order, for Resume; 0 when it had none.
    static std::int64_t Suspend(UpdatePhase phase, MonoBehaviour& behaviour);
    /// Puts an entry back at a place answered by Suspend, among the others as if it had never left.
    /// During the phase's own pass an entry put back behind the one running now runs in it.
    static void Resume(UpdatePhase phase, MonoBehaviour& behaviour, std::int64_t place);

protected:
    void OnAwake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    // Plain pointers keep the pass as cheap as a hand-written loop; a component's destructor
    // blanks its entries (Forget), and blanks are pruned after the pass. Each entry carries its
    // place: the list is sorted by it (front registrations count down, others up), so a suspended
    // entry goes back where it was.
    struct Entry
    {
        MonoBehaviour* behaviour;
        std::int64_t place;
    };
    using List = std::vector<Entry>;

    /// Runs one phase; components appended during the pass are called in the same pass.
    void RunPass(UpdatePhase phase);
    List& ListOf(UpdatePhase phase) { return m_registeredBehaviours[static_cast<std::size_t>(phase)]; }
    /// Takes an entry out: blanked during the phase's own pass, else erased.
    void RemoveAt(UpdatePhase phase, List::iterator entry);
    /// Inserts an entry; during the phase's own pass one that lands at or before the running entry
    /// moves the walk on with it.
    void InsertAt(UpdatePhase phase, List::iterator at, Entry entry);
    static List::iterator FindEntry(List& list, const MonoBehaviour& behaviour);
    static UpdateManager* Available();

    // Indexed by the phase's value: phases are compared as plain integers.
    std::array<List, 2> m_registeredBehaviours;
    bool m_isPaused = false;
    // The phase being walked, the entry running, and the insertions before it during its call.
    int m_passPhase = -1;
    std::size_t m_passIndex = 0;
    std::size_t m_insertionsBefore = 0;
    // The last places handed out at the back and at the front of the lists.
    std::int64_t m_lastPlace = 0;
    std::int64_t m_firstPlace = 0;
};

} // namespace Vantu::Managers
