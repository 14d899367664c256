#include "GameServer.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include <httplib.h>

#include "OperationRules.h"

namespace gameserver
{
namespace
{
constexpr const char* JSON_TYPE = "application/json";
constexpr const char* TOKEN_HEADER = "Vantu-Access-Token";
const char* const EVENT_LISTS[] = {"sovraPeakEvents", "levelCollectionEvents", "tolberEvents",
                                   "zippetEvents",    "specialEvents",         "winStreakEvents"};

// "inventory.items" names a member of a member.
void Omit(nlohmann::json& state, const std::string& name)
{
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos)
    {
        state.erase(name);
        return;
    }
    const std::string outer = name.substr(0, dot);
    if (state.contains(outer) && state[outer].is_object())
    {
        state[outer].erase(name.substr(dot + 1));
    }
}

void Refuse(httplib::Response& response, int status, const std::string& why)
{
    response.status = status;
    response.set_content(why, "text/plain");
}
} // namespace

GameServer::GameServer(GameServerOptions options)
    : m_options(std::move(options)),
      m_tokens(m_options.tokenKey),
      m_store(m_options.databasePath),
      m_server(std::make_unique<httplib::Server>())
{
    // One request per connection: an idle kept-alive connection would hold Stop for its timeout.
    m_server->set_keep_alive_max_count(1);
    Route();
}

GameServer::~GameServer()
{
    Stop();
}

std::int64_t GameServer::Now() const
{
    if (m_options.clock)
    {
        return m_options.clock();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void GameServer::Route()
{
    m_server->Get("/ping", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    for (const char* path : {"/login", "/operation/apply", "/operation/wallet"})
    {
        m_server->Post(path, [this](const httplib::Request& request, httplib::Response& response) {
            HandleOperations(request, response);
        });
    }
    m_server->Post("/player/profile", [this](const httplib::Request& request, httplib::Response& response) {
        HandleProfile(request, response);
    });
    if (!m_options.assetFolder.empty())
    {
        m_server->set_mount_point("/assets", m_options.assetFolder);
    }
    if (!m_options.faultSwitch)
    {
        return;
    }
    m_server->Post("/control/faults", [this](const httplib::Request& request, httplib::Response& response) {
        const nlohmann::json script = nlohmann::json::parse(request.body, nullptr, false);
        if (!script.is_array())
        {
            Refuse(response, 400, "a JSON array of faults");
            return;
        }
        std::vector<Fault> faults;
        for (const nlohmann::json& fault : script)
        {
            faults.push_back(Fault::FromJson(fault));
        }
        m_faults.Append(std::move(faults));
        response.set_content("ok", "text/plain");
    });
    m_server->Get("/control/log", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(m_faults.ReadLog().dump(), JSON_TYPE);
    });
    m_server->Get("/control/held", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::to_string(m_faults.HeldCount()), "text/plain");
    });
    m_server->Post("/control/release", [this](const httplib::Request&, httplib::Response& response) {
        m_faults.Release();
        response.set_content("ok", "text/plain");
    });
}

int GameServer::Bind(int port)
{
    if (port == 0)
    {
        m_port = m_server->bind_to_any_port("127.0.0.1");
    }
    else
    {
        m_port = m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    return m_port;
}

int GameServer::Start(int port)
{
    if (Bind(port) < 0)
    {
        return -1;
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    return m_port;
}

int GameServer::Listen(int port)
{
    if (Bind(port) < 0)
    {
        return -1;
    }
    return m_server->listen_after_bind() ? 0 : 1;
}

void GameServer::Stop()
{
    m_server->stop();
    m_faults.Release();
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

std::optional<std::string> GameServer::Authorise(const httplib::Request& request, httplib::Response& response) const
{
    const std::string token = request.get_header_value(TOKEN_HEADER);
    std::optional<std::string> account;
    if (m_options.tokenKey.empty() && !m_options.tokenKeyFile.empty())
    {
        std::ifstream file(m_options.tokenKeyFile, std::ios::binary);
        std::string key((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        key.erase(key.find_last_not_of(" \r\n") + 1);
        account = key.empty() ? std::nullopt : AccessTokens(key).AccountOf(token, Now());
    }
    else
    {
        account = m_tokens.AccountOf(token, Now());
    }
    if (!account)
    {
        Refuse(response, 401, "no valid access token");
    }
    return account;
}

void GameServer::NewPlayer(PlayerRecord& player) const
{
    player.items = m_options.config.startingInventory;
}

void GameServer::HandleOperations(const httplib::Request& request, httplib::Response& response)
{
    std::optional<Fault> fault;
    if (m_options.faultSwitch)
    {
        m_faults.Log(request.method, request.path, request.body);
        fault = m_faults.Next();
    }
    if (fault && fault->delayMillis > 0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMillis));
    }
    if (fault && fault->status != 0)
    {
        Refuse(response, fault->status, "scripted failure");
        return;
    }
    const std::optional<std::string> account = Authorise(request, response);
    if (!account)
    {
        return;
    }
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& operations = body.is_object() && body.contains("operations") ? body["operations"] : empty;
    if (!body.is_object() || !operations.is_array() ||
        !std::all_of(operations.begin(), operations.end(), [](const nlohmann::json& op) {
            return op.is_object() && op.value("id", nlohmann::json()).is_number_integer();
        }))
    {
        Refuse(response, 400, "a JSON object with an \"operations\" array of operations with ids");
        return;
    }
    std::vector<nlohmann::json> sorted(operations.begin(), operations.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return a["id"].get<std::int64_t>() < b["id"].get<std::int64_t>();
    });
    const bool refuse = fault && fault->refuse;
    const PlayerRecord player = m_store.Change(*account, [&](PlayerRecord& record, bool isNew) {
        if (isNew)
        {
            NewPlayer(record);
        }
        for (const nlohmann::json& operation : sorted)
        {
            const auto id = operation["id"].get<std::int64_t>();
            if (id <= record.lastOperationId)
            {
                continue;
            }
            if (refuse || !OperationRules::Apply(record, operation, m_options.config))
            {
                break;
            }
            record.lastOperationId = static_cast<int>(id);
        }
    });
    Answer(response, StateAnswer(player, fault), fault);
}

void GameServer::HandleProfile(const httplib::Request& request, httplib::Response& response)
{
    if (m_options.faultSwitch)
    {
        m_faults.Log(request.method, request.path, request.body);
    }
    const std::optional<std::string> account = Authorise(request, response);
    if (!account)
    {
        return;
    }
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.value("nickname", nlohmann::json()).is_string())
    {
        Refuse(response, 400, "a JSON object with a \"nickname\"");
        return;
    }
    const PlayerRecord player = m_store.Change(*account, [&](PlayerRecord& record, bool isNew) {
        if (isNew)
        {
            NewPlayer(record);
        }
        record.nickname = body["nickname"].get<std::string>();
        const nlohmann::json emblem = body.value("emblem", nlohmann::json());
        record.emblem = emblem.is_string() ? emblem.get<std::string>() : "";
    });
    Answer(response, StateAnswer(player, std::nullopt), std::nullopt);
}

nlohmann::json GameServer::StateAnswer(const PlayerRecord& player, const std::optional<Fault>& fault) const
{
    nlohmann::json state = {
        {"lastOperationId", fault && fault->lastOperationId ? *fault->lastOperationId : player.lastOperationId},
        {"profile",
         {{"id", player.accountId},
          {"nickname", player.nickname},
          {"emblem", player.emblem},
          {"experience", player.experience}}},
        {"statistics", {{"stats", nlohmann::json::array()}}},
        {"inventory", {{"items", player.items}, {"itemBundles", player.bundles}}},
        {"userData", player.userData},
        {"serverTime", Now()},
    };
    for (const char* list : EVENT_LISTS)
    {
        state[list] = nlohmann::json::array();
    }
    if (fault)
    {
        for (const std::string& name : fault->omit)
        {
            Omit(state, name);
        }
    }
    return state;
}

void GameServer::Answer(httplib::Response& response, const nlohmann::json& state, const std::optional<Fault>& fault)
{
    if (fault && fault->hold)
    {
        m_faults.Hold();
    }
    if (fault && fault->drop)
    {
        // A provider that gives up makes the server close the connection without an answer.
        response.set_content_provider(16, "text/plain",
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (fault && fault->body == "garbage")
    {
        response.set_content("<html>not a player state", "text/html");
        return;
    }
    if (fault && fault->body == "empty")
    {
        response.set_content("", JSON_TYPE);
        return;
    }
    response.set_content(state.dump(), JSON_TYPE);
}

} // namespace gameserver
