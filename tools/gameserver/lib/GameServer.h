#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AccessTokens.h"
#include "EventSchedule.h"
#include "FaultScript.h"
#include "GiftQueue.h"
#include "HttpServer.h"
#include "PlayerStore.h"
#include "ServerConfig.h"

namespace gameserver
{

struct GameServerOptions
{
    /// ":memory:" or a file.
    std::string databasePath = ":memory:";
    /// The platform's access-token key.
    std::string tokenKey;
    /// The platform's key file, read at every check when tokenKey is empty: the platform makes it
    /// at its first start, which may come after the server's.
    std::string tokenKeyFile;
    /// The platform's purchase-notice key file ("store.key"), read at every notice; without one
    /// every notice is refused.
    std::string storeKeyFile;
    ServerConfig config;
    /// The timed events; none when empty.
    EventSchedule schedule;
    /// Folder whose files GET answers under their relative paths; none when empty.
    std::string assetFolder;
    /// Enables the loopback control endpoints under "control/" (tests only).
    bool faultSwitch = false;
    /// UTC milliseconds; the system clock when unset. The platform's tokens are checked against it;
    /// the events and the answers' "serverTime" against it plus the offset "control/clock" sets.
    std::function<std::int64_t()> clock;
    /// Body size, deadline and connections per address.
    HttpLimits limits;
    /// The bundle a new player holds from the first login on (its id "welcome" when it has none).
    std::optional<ItemBundle> welcomeGift;
    /// Gifts queued at the start (`--gift FILE`).
    std::vector<Gift> gifts;
};

/// The local game server: POST "login", "operation/apply", "operation/wallet" and "player/profile"
/// answer the full player state; POST "store/notify" takes the platform's signed purchase notices;
/// GET "ping" answers "ok". Listens on 127.0.0.1 only. A queued gift joins its player's bundles at the
/// player's next operation request.
class GameServer
{
public:
    explicit GameServer(GameServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Binds a free port (or the given one) and serves on a thread of its own. Returns the port,
    /// or -1 when it cannot bind.
    int Start(int port = 0);
    /// Serves on the calling thread until Stop.
    int Listen(int port);
    void Stop();
    int GetPort() const { return m_port; }
    std::string GetBaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    PlayerStore& GetStore() { return m_store; }
    FaultScript& GetFaults() { return m_faults; }
    /// Queues a gift for its player's next operation request.
    void QueueGift(Gift gift) { m_gifts.Push(std::move(gift)); }
    GiftQueue& GetGifts() { return m_gifts; }
    const AccessTokens& GetTokens() const { return m_tokens; }

private:
    void Route();
    int Bind(int port);
    void RouteControl();
    void HandleOperations(const HttpRequest& request, HttpResponse& response);
    void HandleProfile(const HttpRequest& request, HttpResponse& response);
    /// Records a signed notice's receipt once and queues its product's bundle (source "IAP").
    void HandleStoreNotice(const HttpRequest& request, HttpResponse& response);
    /// The account of the request's token; answers 401 and nothing otherwise.
    std::optional<std::string> Authorise(const HttpRequest& request, HttpResponse& response) const;
    void NewPlayer(PlayerRecord& player) const;
    nlohmann::json StateAnswer(const PlayerRecord& player, nlohmann::json events, std::int64_t now,
                               const std::optional<Fault>& fault) const;
    /// Writes the answer as the fault says (garbage, empty, dropped, held).
    void Answer(HttpResponse& response, const nlohmann::json& state, const std::optional<Fault>& fault);
    std::int64_t Now() const;
    /// The server clock of the events: Now() moved by the control path's offset.
    std::int64_t EventNow() const { return Now() + m_clockOffset.load(); }

    GameServerOptions m_options;
    AccessTokens m_tokens;
    PlayerStore m_store;
    FaultScript m_faults;
    GiftQueue m_gifts;
    std::unique_ptr<HttpServer> m_server;
    std::thread m_thread;
    int m_port = -1;
    std::atomic<std::int64_t> m_clockOffset{0};
};

} // namespace gameserver
