/*
 * Measures what the framework's update dispatch, coroutine scheduler and game events cost per
 * call, with a bare C++ loop as the baseline for each. Every measured callback does the same work,
 * one increment of a shared counter, so a difference within a pair comes from the way the callback
 * is reached. Objects, routines and listeners are set up before the timed loop and then reused by
 * all its iterations. The update and coroutine benchmarks call the update manager's Update
 * directly instead of stepping the whole runtime, which keeps other frame work out of the figures.
 */
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventBehaviour.h"
#include "framework/kernel/UpdateManager.h"
#include "framework/routines/CoroutineExtensions.h"
#include "framework/routines/CoroutineRunner.h"

// Not an anonymous namespace: with every implementation visible, the compiler would turn the
// baselines' virtual calls into inline code.
namespace kernelbench
{

// A benchmark and its baseline must use the same one of these counts, both to fill the loop and to
// report the items processed.
constexpr int COMPONENTS = 1000;
constexpr int ROUTINES = 1000;
constexpr int LISTENERS = 100;

// Nothing depends on its value. Passing each increment to DoNotOptimize keeps the compiler from
// dropping the work or folding a whole loop into one addition.
int s_sink = 0;

// What a hand-written frame loop would call instead.
struct PlainUpdatable
{
    virtual ~PlainUpdatable() = default;
    virtual void Tick() = 0;
};

// Both loops call the same objects, so the comparison measures only the dispatch.
class Counter : public Vantu::MonoBehaviour, public PlainUpdatable
{
public:
    // The body has to stay identical to OnUpdate's, as the baseline calls this one and the update
    // manager's benchmark the other.
    void Tick() override { benchmark::DoNotOptimize(++s_sink); }

protected:
    void OnUpdate() override { benchmark::DoNotOptimize(++s_sink); }
};

// The engine calls the frame loop through the component base; so does the benchmark.
void RunUpdatePass(engine::Component& frameLoop)
{
    frameLoop.Update();
}

void BM_UpdateManagerDispatch(benchmark::State& state)
{
    engine::Runtime runtime;
    for (int i = 0; i < COMPONENTS; ++i)
    {
        // Only this benchmark registers its components; the baseline's never do and are reached by
        // pointer alone.
        runtime.CreateGameObject().AddComponent<Counter>().RegisterUpdate();
    }
    // Fetched once the components are registered, and dereferenced without a check, so the manager
    // must exist by then.
    engine::Component& frameLoop = *Vantu::Managers::UpdateManager::Instance();
    for (auto _ : state)
    {
        RunUpdatePass(frameLoop);
    }
    // Counts callbacks, not passes: 500 iterations over 1000 components report 500,000 items.
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
}
BENCHMARK(BM_UpdateManagerDispatch);

// The baseline: a hand-written loop of virtual calls over the same kind of components.
void BM_BaselineVirtualLoop(benchmark::State& state)
{
    engine::Runtime runtime;
    std::vector<PlainUpdatable*> items;
    for (int i = 0; i < COMPONENTS; ++i)
    {
        // The conversion yields a pointer to the PlainUpdatable part of the component. The runtime
        // keeps ownership, so the pointers hold only while it lives.
        items.push_back(&runtime.CreateGameObject().AddComponent<Counter>());
    }
    for (auto _ : state)
    {
        for (PlainUpdatable* item : items)
        {
            item->Tick();
        }
    }
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
}
BENCHMARK(BM_BaselineVirtualLoop);

// Never finishes, so the number of live routines stays constant; each resume does one increment
// and suspends again at the yield.
Vantu::CoroutineBody Forever()
{
    for (;;)
    {
        benchmark::DoNotOptimize(++s_sink);
        co_yield nullptr;
    }
}

void BM_OwnSchedulerRoutines(benchmark::State& state)
{
    engine::Runtime runtime;
    engine::GameObject& host = runtime.CreateGameObject("Host");
    for (int i = 0; i < ROUTINES; ++i)
    {
        Vantu::CoroutineExtensions::RunCoroutine(host, Forever());
    }
    engine::Component& frameLoop = *Vantu::Managers::UpdateManager::Instance();
    for (auto _ : state)
    {
        RunUpdatePass(frameLoop);
    }
    state.SetItemsProcessed(state.iterations() * ROUTINES);
}
BENCHMARK(BM_OwnSchedulerRoutines);

// The baseline: bare C++ coroutines resumed in a loop.
struct Bare
{
    struct promise_type
    {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The body does not start until the first resume, so creating a routine does no counting.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // A coroutine suspended at its end keeps its frame, which leaves freeing it to whoever
        // holds the handle.
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int) noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    // A plain handle with no destructor behind it: copies of Bare refer to the same frame, and
    // exactly one of them must destroy it.
    std::coroutine_handle<promise_type> handle;
};

Bare BareForever()
{
    for (;;)
    {
        benchmark::DoNotOptimize(++s_sink);
        co_yield 0;
    }
}

void BM_BaselineBareCoroutines(benchmark::State& state)
{
    std::vector<Bare> routines;
    for (int i = 0; i < ROUTINES; ++i)
    {
        routines.push_back(BareForever());
    }
    for (auto _ : state)
    {
        for (const Bare& routine : routines)
        {
            routine.handle.resume();
        }
    }
    for (const Bare& routine : routines)
    {
        // The routines loop forever and are left suspended, so their frames are freed only by this
        // call, once each.
        routine.handle.destroy();
    }
    state.SetItemsProcessed(state.iterations() * ROUTINES);
}
BENCHMARK(BM_BaselineBareCoroutines);

class Listener : public Vantu::GameEventBehaviour
{
public:
    void Handle() { benchmark::DoNotOptimize(++s_sink); }
};

void BM_GameEventRaise(benchmark::State& state)
{
    engine::Runtime runtime;
    auto& channel = runtime.GetAssets().Create<Vantu::GameEvent>("Channel");
    for (int i = 0; i < LISTENERS; ++i)
    {
        engine::GameObject& object = runtime.CreateGameObject();
        // The object stays inactive while the listener gets its channel and its response, and is
        // switched on only when both are in place.
        object.SetActive(false);
        Listener& listener = object.AddComponent<Listener>();
        listener.gameEventListener.SetListenEvent(&channel);
        listener.gameEventListener.Response().Add(listener, "Handle", &Listener::Handle);
        object.SetActive(true);
    }
    for (auto _ : state)
    {
        channel.Raise(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * LISTENERS);
}
BENCHMARK(BM_GameEventRaise);

void BM_BaselineFunctionVector(benchmark::State& state)
{
    std::vector<std::function<void()>> callbacks;
    for (int i = 0; i < LISTENERS; ++i)
    {
        callbacks.emplace_back([] { benchmark::DoNotOptimize(++s_sink); });
    }
    for (auto _ : state)
    {
        // Runs from the last callback added to the first. The order does not change the total,
        // since each callback does the same increment.
        for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it)
        {
            (*it)();
        }
    }
    state.SetItemsProcessed(state.iterations() * LISTENERS);
}
BENCHMARK(BM_BaselineFunctionVector);

} // namespace kernelbench

BENCHMARK_MAIN();
