/*
 * Measures what one Application::Update costs when no callbacks are queued, against a call to an
 * empty native function. A login fixture first brings up a session with its services and pumps
 * until the callback queue is empty, aborting the program if that state is not reached. The
 * benchmark then times batches of both calls in turn and reports nanoseconds per call and their
 * ratio.
 */
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "cloud_sdk/commerce/Ads.h"
#include "cloud_sdk/commerce/Payment.h"
#include "cloud_sdk/core/AppConfiguration.h"
#include "cloud_sdk/core/Application.h"
#include "cloud_sdk/core/NetworkTime.h"
#include "cloud_sdk/core/Player.h"
#include "cloud_sdk/core/RAVOVID.h"
#include "cloud_sdk/core/Session.h"
#include "cloud_sdk/core/TestControl.h"
#include "engine/core/Log.h"

namespace
{
using namespace Zelk;
using Clock = std::chrono::steady_clock;

// A clock reading can cost as much as the calls measured here, so its cost is spread over 64 of
// them.
constexpr int CALLS_PER_SAMPLE = 64;

/// One logged-in session with its services, nothing left in the queue.
struct Login
{
    // The test folders and clock are set before the session is built, which is why the members are
    // optionals filled by emplace instead of an initialiser list.
    Login()
    {
        engine::Log::SetStandardErrorEnabled(false);
        RAVOVID::SetUp();
        TestNative::ravovid_test_SetFolders("", "");
        TestNative::ravovid_test_SetClock(1'767'225'600'000);
        IdentitySessionParameters parameters;
        parameters.SetClientId("bench");
        parameters.SetClientSecret("bench-secret");
        session.emplace(parameters);
        bool done = false;
        // The callback writes to a local by reference, so it has to run before the constructor
        // returns. The Update below delivers it, and the check after that stops the run if it did
        // not.
        session->RegisterPlayer([&] { done = true; }, [](Session::ErrorCode) { std::abort(); });
        Application::Update();
        if (!done || TestNative::ravovid_test_QueuedCallbackCount() != 0)
        {
            std::abort();
        }
        player = session->GetCurrentPlayer();
        configuration.emplace(*session);
        time.emplace(*session);
        payment.emplace(*session, "com.glimmerpop.game", "stand-in");
        payment->Initialize(&Payment::DefaultSuccessCallback, &Payment::DefaultErrorCallback,
                            &Payment::DefaultProgressCallback);
        ads.emplace(*session);
        ads->StartSession();
        ads->AddPlacement("interstitial");
        ads->SetStateChangedHandler([](const std::string&, Ads::State) {});
        // The log lines of the deliveries reach the logger one pump later.
        for (int frame = 0; frame < 3; ++frame)
        {
            Application::Update();
        }
        // An undelivered callback would be handled inside the timed loop and charged to the pump,
        // so a queue that is not empty ends the run.
        if (!payment->IsInitialized() || TestNative::ravovid_test_QueuedCallbackCount() != 0)
        {
            std::abort();
        }
    }
    // Disposes in the reverse order of creation, so the services and the player go before the
    // session they were made from.
    ~Login()
    {
        ads->Dispose();
        payment->Dispose();
        time->Dispose();
        configuration->Dispose();
        player->Dispose();
        session->Dispose();
    }

    std::optional<Session> session;
    std::shared_ptr<Player> player;
    std::optional<AppConfiguration> configuration;
    std::optional<NetworkTime> time;
    std::optional<Payment> payment;
    std::optional<Ads> ads;
};

// Both in alternation, in batches, so that both see the same machine; "ratio" is pump / empty entry.
void BM_PumpOverEmptyEntry(benchmark::State& state)
{
    Login login;
    Clock::duration emptyTime{};
    Clock::duration pumpTime{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < CALLS_PER_SAMPLE; ++i)
        {
            TestNative::ravovid_test_Empty();
        }
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < CALLS_PER_SAMPLE; ++i)
        {
            Application::Update();
        }
        const Clock::time_point end = Clock::now();
        emptyTime += middle - start;
        pumpTime += end - middle;
    }
    // An iteration holds 64 calls of each kind, so 1000 iterations divide the total by 64000.
    const auto perCall = [&state](Clock::duration total) {
        return std::chrono::duration<double, std::nano>(total).count() /
               static_cast<double>(state.iterations() * CALLS_PER_SAMPLE);
    };
    state.counters["empty_ns"] = perCall(emptyTime);
    state.counters["pump_ns"] = perCall(pumpTime);
    state.counters["ratio"] = static_cast<double>(pumpTime.count()) / static_cast<double>(emptyTime.count());
}
} // namespace

BENCHMARK(BM_PumpOverEmptyEntry);
BENCHMARK_MAIN();
