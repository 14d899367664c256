/*
 * Measures how long a batch of queued inventory deposits takes to go from the client's request
 * handler through an in-process game server and back. One pair of benchmarks sets that against a
 * bare HTTP post of the same body to a loopback echo server, once with the database in memory and
 * once on disk; another sets a large batch against a small one. Each rig is built before the timed
 * loop, and the loop adds up its own clock readings per side, which end up as counters beside the
 * framework's total time.
 */
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include "GameServer.h"
#include "backend/GameServerRequests.h"
#include "backend/ServerRequestHandler.h"
#include "engine/core/Runtime.h"
#include "engine/io/HttpClient.h"
#include "meta/InventoryItemTypes.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int OPERATIONS = 100;
constexpr int MANY_OPERATIONS = 1000;
constexpr std::int64_t FAR_FUTURE = 4'000'000'000'000;

// Answers as an already finished login, so the request handler needs no real sign-in; the token is
// the one part that changes, rewritten before each flush.
class Login final : public Networking::IServerLogin
{
public:
    std::string token;
    bool IsLoggedIn() const override { return true; }
    bool IsLoginInProgress() const override { return false; }
    void RetryLogin(bool) override {}
    Vantu::AppConfigStatus CurrentAppConfigStatus() const override { return Vantu::AppConfigStatus::Fetched; }
    PaymentStatus CurrentPaymentStatus() const override { return PaymentStatus::Initialized; }
    std::string GetAccessToken() const override { return token; }
    std::string GetAppEnv() const override { return "bench"; }
};

OperationRequest::Operations Queue(int operations)
{
    OperationRequest::Operations queue;
    for (int id = 1; id <= operations; ++id)
    {
        auto operation = std::make_shared<ClientOperations::InventoryDepositOperation>(TamselMeta::ItemType::Currency,
                                                                                       "HardCoin", 1);
        // Ids run from 1 without gaps, so the last id equals the batch size, which the response
        // check in Send relies on.
        operation->opID = id;
        queue.push_back(std::move(operation));
    }
    return queue;
}

/// The client side of a flush against one server; every run is a new player, so all operations apply.
class FlushRig
{
public:
    explicit FlushRig(std::string database, int operations = OPERATIONS)
        : m_operations(operations), m_queue(Queue(operations))
    {
        gameserver::GameServerOptions options;
        options.databasePath = std::move(database);
        options.tokenKey = "bench-key";
        m_server = std::make_unique<gameserver::GameServer>(std::move(options));
        m_server->Start();
        m_handler = &m_runtime.GetAssets().Create<Networking::ServerRequestHandler>("ServerRequestHandler");
        m_handler->ServerUrlOverride = m_server->GetBaseUrl();
        // The handler keeps a lambda holding this rig's address, so the rig must not be moved once
        // it is built.
        m_handler->LoginSource = [this] { return &m_login; };
        m_handler->ShowDebugLog = false;
        m_handler->Init({});
    }

    /// One flush; false when it did not end in a valid player state.
    bool Flush()
    {
        // The counter only grows, giving "bench-1", "bench-2" and so on; the same queue with the
        // same ids can then be sent again, because each player starts without applied operations.
        m_login.token = m_server->GetTokens().Issue("bench-" + std::to_string(++m_players), FAR_FUTURE);
        bool valid = false;
        bool ended = false;
        m_runtime.StartCoroutine(Send(&valid, &ended));
        engine::HttpClient& http = m_runtime.GetServer<engine::HttpClient>();
        // The coroutine moves on only while frames run, so this thread alternates between waiting
        // for the network and running one frame. Returning earlier would leave Send with pointers
        // to dead locals.
        while (!ended)
        {
            http.WaitForActivity(1);
            m_runtime.RunFrames(1);
        }
        return valid;
    }

    // Builds the request from the same queue and arguments as Send, so the raw round trip carries
    // a like payload.
    std::string Body() const
    {
        OperationRequest request(m_queue, false, true, {});
        request.PreparePostData();
        return request.PostData;
    }

private:
    engine::Routine Send(bool* valid, bool* ended)
    {
        const Networking::ServerRequestHandler::RequestPtr<PlayerStateResponse> request =
            std::make_shared<OperationRequest>(m_queue, false, true, OperationRequest::Sources{});
        // Valid stays false unless the handler gets an error-free, valid response whose last
        // operation matches the batch: for 100 deposits, Operation must be 100.
        const Networking::ServerRequestHandler::Handler<PlayerStateResponse> handler =
            [valid, this](Networking::GameRequestError error, const std::optional<PlayerStateResponse>& response) {
                *valid = error == Networking::GameRequestError::NoError && response && response->IsValid() &&
                         response->Operation == m_operations;
            };
        co_await m_handler->Run<PlayerStateResponse>(request, handler, RequestType::Optional, 25);
        *ended = true;
    }

    // Declared before the runtime and so destroyed after it: the server outlives the client that
    // talks to it.
    std::unique_ptr<gameserver::GameServer> m_server;
    engine::Runtime m_runtime;
    Login m_login;
    Networking::ServerRequestHandler* m_handler = nullptr;
    int m_operations;
    OperationRequest::Operations m_queue;
    int m_players = 0;
};

/// A loopback peer that answers any POST with a short text, and the raw client call to it.
class RawRig
{
public:
    RawRig()
    {
        m_server.Post("/echo", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("ok", "text/plain");
        });
        // One request per connection, so each round trip also pays for a new connection.
        m_server.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is already known when the
        // constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~RawRig()
    {
        // Stopping makes the listen call return; without it the join would wait forever, and
        // destroying an unjoined thread would end the process.
        m_server.stop();
        m_thread.join();
    }

    // No runtime drives this client, so the loop polls it by hand until the request is done. The
    // reply's text is not compared.
    bool RoundTrip(const std::string& body)
    {
        const auto request = m_http.Send({engine::HttpMethod::Post,
                                          "http://127.0.0.1:" + std::to_string(m_port) + "/echo",
                                          {{"Content-Type", "application/json"}},
                                          body,
                                          25.0});
        while (!request->IsDone())
        {
            m_http.WaitForActivity(1);
            m_http.Poll();
        }
        return request->GetOutcome() == engine::HttpOutcome::Success;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    engine::HttpClient m_http;
};

// The process id in the folder name keeps benchmark processes running at the same time off each
// other's database.
std::string DiskDatabase()
{
    const auto folder = std::filesystem::temp_directory_path() / ("glimmer-sync-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return (folder / "players.db").string();
}

// The flush and the round trip in alternation, so that both see the same machine load.
void Run(benchmark::State& state, const std::string& database)
{
    FlushRig flush(database);
    RawRig raw;
    const std::string body = flush.Body();
    double flushSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        if (!flush.Flush())
        {
            state.SkipWithError("the flush did not end in a valid player state");
            break;
        }
        const auto middle = Clock::now();
        if (!raw.RoundTrip(body))
        {
            state.SkipWithError("the round trip failed");
            break;
        }
        // Both sums grow only after both halves succeeded, so a failed iteration adds to neither.
        flushSeconds += std::chrono::duration<double>(middle - start).count();
        rawSeconds += std::chrono::duration<double>(Clock::now() - middle).count();
    }
    // Mean per iteration: 0.5 seconds summed over 100 iterations gives 5 ms.
    state.counters["flush_ms"] = benchmark::Counter(flushSeconds * 1000.0 / static_cast<double>(state.iterations()));
    state.counters["raw_ms"] = benchmark::Counter(rawSeconds * 1000.0 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(rawSeconds > 0 ? flushSeconds / rawSeconds : 0);
}

void BM_FlushOf100InMemory(benchmark::State& state)
{
    Run(state, ":memory:");
}
void BM_FlushOf100OnDisk(benchmark::State& state)
{
    const std::string database = DiskDatabase();
    Run(state, database);
    // Run has returned by now, so its server is gone before the folder is deleted. The framework
    // may call this function several times, and each call numbers its players from 1 again, so it
    // needs an empty database.
    std::filesystem::remove_all(std::filesystem::path(database).parent_path());
}

// A flush of 1,000 against one of 100 on the same kind of server: the server's work per request
// grows with the operations, not faster (target: within 12x).
void BM_FlushOf1000Over100(benchmark::State& state)
{
    FlushRig many(":memory:", MANY_OPERATIONS);
    FlushRig few(":memory:", OPERATIONS);
    double manySeconds = 0;
    double fewSeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        const bool manyValid = many.Flush();
        const auto middle = Clock::now();
        // The small flush runs inside this condition, after the middle reading, and is skipped
        // when the large one already failed.
        if (!manyValid || !few.Flush())
        {
            state.SkipWithError("a flush did not end in a valid player state");
            break;
        }
        manySeconds += std::chrono::duration<double>(middle - start).count();
        fewSeconds += std::chrono::duration<double>(Clock::now() - middle).count();
    }
    // Both sums cover the same iterations, so the count cancels out. With ten times the
    // operations, 30 ms against 5 ms gives 6, while purely proportional cost would give 10.
    state.counters["ratio"] = benchmark::Counter(fewSeconds > 0 ? manySeconds / fewSeconds : 0);
}

BENCHMARK(BM_FlushOf100InMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushOf100OnDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushOf1000Over100)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
