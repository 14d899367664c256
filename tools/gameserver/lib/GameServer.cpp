/*
 * Serves the players' state over HTTP: each player request is authorised, checked, applied to the
 * record in one call of the store, and answered with the whole state. `HandleOperations` and
 * `HandleProfile` build that answer through `StateAnswer` and send it with `Answer`, while
 * `HandleStoreNotice` admits a signed purchase notice and replies with a short text. Scripted
 * faults and the control routes take part only when `faultSwitch` is set. `Start` serves on a
 * thread of its own and `Listen` on the caller's; `Stop` ends either.
 */
#include "GameServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "BoundedJson.h"
#include "EventRules.h"
#include "OperationRules.h"
#include "engine/io/Crypto.h"

namespace gameserver
{
namespace
{
constexpr const char* JSON_TYPE = "application/json";
constexpr const char* TOKEN_HEADER = "vantu-access-token";
constexpr const char* STORE_SIGNATURE_HEADER = "ravovid-signature";
constexpr std::size_t MAX_NAME_BYTES = 64;

// "inventory.items" names a member of a member.
void Omit(nlohmann::json& state, const std::string& name)
{
    // Only the first dot splits the name, so two levels are the deepest it reaches. The outer
    // member is looked up before it is indexed, because `[]` on a missing key would add a null
    // member to the answer.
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

// A short code for the peer; the log says which request it was.
void Refuse(const HttpRequest& request, HttpResponse& response, int status, const std::string& code)
{
    std::fprintf(stderr, "gameserver: %d %s for %s %s from %s\n", status, code.c_str(), request.method.c_str(),
                 request.path.c_str(), request.remoteAddress.c_str());
    response.Set(status, code);
}

// At most MAX_NAME_BYTES of well-formed UTF-8 without control characters (C0, DEL or C1).
bool IsPrintableName(std::string_view text)
{
    if (text.size() > MAX_NAME_BYTES)
    {
        return false;
    }
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the sequence; 0 marks a byte that cannot start one,
        // such as a stray continuation byte.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xe  ? 3
                           : (lead >> 3) == 0x1e ? 4
                                                 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
        {
            return false;
        }
        // Keeps the payload bits of the lead byte: the mask is 0x1f for two bytes, 0x0f for three
        // and 0x07 for four. For C3 A9 that leaves 3, and adding the six bits 0x29 gives 0xE9.
        std::uint32_t point = length == 1 ? lead : lead & (0x7fu >> length);
        for (int k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80)
            {
                return false;
            }
            point = (point << 6) | (next & 0x3fu);
        }
        // The least code point for each length, indexed by it, which refuses overlong forms: C0 80
        // decodes to 0, below the 0x80 that two bytes must reach. Surrogates and values past
        // 0x10ffff are no characters either.
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < smallest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff) || point < 0x20 ||
            (point >= 0x7f && point < 0xa0))
        {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    // An empty text gets here too, so an empty nickname or emblem is accepted.
    return true;
}

std::string ReadKeyFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string key((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Drops the line end that editors leave after a key. For a blank file the search gives `npos`,
    // and `npos` + 1 is 0, so everything is erased. A file that cannot be opened also yields an
    // empty key, which the callers treat as no key.
    key.erase(key.find_last_not_of(" \r\n") + 1);
    return key;
}

// Whether the signature is the hex HMAC-SHA256 of the body under the key (compared in constant time).
bool IsSignedBy(std::string_view body, std::string_view signature, const std::string& key)
{
    // Without a key nothing counts as signed, so a server with no store key refuses every notice.
    if (key.empty())
    {
        return false;
    }
    const auto digest = engine::HmacSha256(engine::AsBytes(key), engine::AsBytes(body));
    const std::string hex = engine::ToHex(engine::ByteSpan(digest.data(), digest.size()));
    // The loop below reads the signature at each index of `hex`, so the lengths have to agree
    // first.
    if (signature.size() != hex.size())
    {
        return false;
    }
    unsigned difference = 0;
    for (std::size_t i = 0; i < hex.size(); ++i)
    {
        // Differences are gathered instead of returning at the first one, so the time taken does
        // not tell how many leading characters matched.
        difference |= static_cast<unsigned char>(signature[i] ^ hex[i]);
    }
    return difference == 0;
}

// The receipt of a notice body, or nothing when a member is missing or out of shape.
std::optional<Receipt> ReadReceipt(const nlohmann::json& body)
{
    constexpr std::size_t MAX_ID_BYTES = 128;
    if (!body.is_object())
    {
        return std::nullopt;
    }
    Receipt receipt;
    // Pairs each member's name with the field it fills, so the three texts go through the same
    // checks. The type test must come first, as `get_ref` throws for anything but a string.
    for (const auto& [name, text] :
         {std::pair{"receiptId", &receipt.receiptId}, std::pair{"account", &receipt.accountId},
          std::pair{"productId", &receipt.productId}})
    {
        const auto member = body.find(name);
        if (member == body.end() || !member->is_string() || member->get_ref<const std::string&>().empty() ||
            member->get_ref<const std::string&>().size() > MAX_ID_BYTES)
        {
            return std::nullopt;
        }
        *text = member->get<std::string>();
    }
    const auto time = body.find("time");
    if (time == body.end() || !time->is_number_integer())
    {
        return std::nullopt;
    }
    receipt.timeMillis = time->get<std::int64_t>();
    return receipt;
}

// An operation with its checked id, which lets the list be sorted without copying the JSON. The
// pointer leads into the parsed request body, so that body has to live as long as the list.
struct IdentifiedOperation
{
    std::int64_t id = 0;
    const nlohmann::json* operation = nullptr;
};

// The operations of a request body, or the code that refuses it. An honest client's ids are
// positive 32-bit numbers and every operation names its kind.
std::optional<std::string> ReadOperations(const nlohmann::json& body, std::vector<IdentifiedOperation>& operations)
{
    if (body.is_discarded())
    {
        return "bad-json";
    }
    // `find` is asked only of an object; any other value gets the end iterator and is refused as
    // "bad-request".
    const auto list = body.is_object() ? body.find("operations") : body.end();
    if (!body.is_object() || list == body.end() || !list->is_array())
    {
        return "bad-request";
    }
    operations.reserve(list->size());
    for (const nlohmann::json& operation : *list)
    {
        // An entry that is no object has no id either and is refused with the same code. One bad
        // entry refuses the whole request, before the player's record is touched.
        const auto member = operation.is_object() ? operation.find("id") : operation.end();
        const std::optional<std::int32_t> id =
            member != operation.end() ? BoundedJson::Int32(*member) : std::optional<std::int32_t>();
        if (!id || *id < 1)
        {
            return "bad-operation-id";
        }
        // A found id proves that the entry is an object, so it can be searched without another
        // test.
        const auto type = operation.find("type");
        if (type == operation.end() || !type->is_string())
        {
            return "bad-operation-type";
        }
        operations.push_back({*id, &operation});
    }
    return std::nullopt;
}
} // namespace

GameServer::GameServer(GameServerOptions options)
    : m_options(std::move(options)),
      m_tokens(m_options.tokenKey),
      m_store(m_options.databasePath),
      m_server(std::make_unique<HttpServer>(m_options.limits))
{
    // Made ids stay distinct from those of earlier runs that players still hold.
    m_gifts.SetFirstNumber(Now());
    // The gifts move into the queue, and the list is cleared because only moved-from shells remain
    // in it.
    for (Gift& gift : m_options.gifts)
    {
        m_gifts.Push(std::move(gift));
    }
    m_options.gifts.clear();
    Route();
}

GameServer::~GameServer()
{
    Stop();
}

std::int64_t GameServer::Now() const
{
    // A clock from the options replaces the system's, in the same unit: UTC milliseconds.
    // `m_clockOffset` is not added here, so moving the events' clock does not change when access
    // tokens expire.
    if (m_options.clock)
    {
        return m_options.clock();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void GameServer::Route()
{
    m_server->Handle("GET", "/ping", [](const HttpRequest&, HttpResponse& response) { response.Set(200, "ok"); });
    // The three paths share one handler: a login is a request for the state that may carry
    // operations like the others.
    for (const char* path : {"/login", "/operation/apply", "/operation/wallet"})
    {
        m_server->Handle("POST", path, [this](const HttpRequest& request, HttpResponse& response) {
            HandleOperations(request, response);
        });
    }
    m_server->Handle("POST", "/store/notify", [this](const HttpRequest& request, HttpResponse& response) {
        HandleStoreNotice(request, response);
    });
    m_server->Handle("POST", "/player/profile",
                     [this](const HttpRequest& request, HttpResponse& response) { HandleProfile(request, response); });
    if (!m_options.assetFolder.empty())
    {
        m_server->Mount("/assets", m_options.assetFolder);
    }
    // The control routes are not registered at all without the switch, so a server started without
    // it does not know their paths.
    if (m_options.faultSwitch)
    {
        RouteControl();
    }
}

void GameServer::RouteControl()
{
    m_server->Handle("POST", "/control/faults", [this](const HttpRequest& request, HttpResponse& response) {
        const nlohmann::json script = BoundedJson::Parse(request.body);
        if (!script.is_array())
        {
            Refuse(request, response, 400, "bad-fault-script");
            return;
        }
        // The whole script is converted before any of it is queued, so an entry that throws leaves
        // the queue as it was.
        std::vector<Fault> faults;
        for (const nlohmann::json& fault : script)
        {
            faults.push_back(Fault::FromJson(fault));
        }
        m_faults.Append(std::move(faults));
        response.Set(200, "ok");
    });
    m_server->Handle("POST", "/control/gift", [this](const HttpRequest& request, HttpResponse& response) {
        std::string error;
        std::optional<Gift> gift = Gift::Read(request.body, &error);
        if (!gift)
        {
            Refuse(request, response, 400, "bad-gift");
            std::fprintf(stderr, "gameserver: the gift was refused: %s\n", error.c_str());
            return;
        }
        m_gifts.Push(std::move(*gift));
        response.Set(200, "ok");
    });
    m_server->Handle("GET", "/control/log", [this](const HttpRequest&, HttpResponse& response) {
        response.Set(200, m_faults.ReadLog().dump(), JSON_TYPE);
    });
    m_server->Handle("GET", "/control/held", [this](const HttpRequest&, HttpResponse& response) {
        response.Set(200, std::to_string(m_faults.HeldCount()));
    });
    // {"now": UTC milliseconds}: the events' clock runs on from there.
    m_server->Handle("POST", "/control/clock", [this](const HttpRequest& request, HttpResponse& response) {
        const nlohmann::json body = BoundedJson::Parse(request.body);
        const auto now = body.is_object() ? body.find("now") : body.end();
        // Up to the year 9999, so that no sum with the clock can overflow.
        constexpr std::int64_t LATEST = 253'402'300'799'999;
        // The order matters: the type is tested before the value is read, and the range before it
        // enters the subtraction below.
        if (now == body.end() || !now->is_number_integer() || now->get<std::int64_t>() < 0 ||
            now->get<std::int64_t>() > LATEST)
        {
            Refuse(request, response, 400, "bad-request");
            return;
        }
        // Stored as a distance from the real clock, so time keeps running after the jump. Setting
        // it again starts from `Now()`, not from the shifted time, so jumps do not add up.
        m_clockOffset = now->get<std::int64_t>() - Now();
        response.Set(200, "ok");
    });
    m_server->Handle("POST", "/control/release", [this](const HttpRequest&, HttpResponse& response) {
        m_faults.Release();
        response.Set(200, "ok");
    });
}

int GameServer::Start(int port)
{
    // The port is bound on the caller's thread, so a failure is returned from here and no thread
    // is started for it.
    if (Bind(port) < 0)
    {
        return -1;
    }
    m_thread = std::thread([this] { m_server->Serve(); });
    return m_port;
}

int GameServer::Bind(int port)
{
    m_port = m_server->Bind(port);
    return m_port;
}

int GameServer::Listen(int port)
{
    // Blocks the caller until the server is stopped, then answers 0; -1 means that the port could
    // not be bound.
    if (Bind(port) < 0)
    {
        return -1;
    }
    m_server->Serve();
    return 0;
}

void GameServer::Stop()
{
    m_server->Stop();
    // A worker parked in `FaultScript::Hold` wakes only on a release, so one is given before the
    // join below. The thread is joinable only after `Start`, and only once, so the destructor may
    // call this again after an explicit `Stop`.
    m_faults.Release();
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

std::optional<std::string> GameServer::Authorise(const HttpRequest& request, HttpResponse& response) const
{
    const std::string token = request.Header(TOKEN_HEADER);
    std::optional<std::string> account;
    // A key in the options takes precedence over the key file. The file is read anew for each
    // request, so a replaced key takes effect without a restart; while it is missing or blank,
    // every token is refused.
    if (m_options.tokenKey.empty() && !m_options.tokenKeyFile.empty())
    {
        const std::string key = ReadKeyFile(m_options.tokenKeyFile);
        account = key.empty() ? std::nullopt : AccessTokens(key).AccountOf(token, Now());
    }
    else
    {
        account = m_tokens.AccountOf(token, Now());
    }
    // The refusal is already written into the response, so callers just return when they get no
    // account.
    if (!account)
    {
        Refuse(request, response, 401, "bad-token");
    }
    return account;
}

void GameServer::NewPlayer(PlayerRecord& player) const
{
    // Runs for a record the store has just made, before anything else touches it, so that the
    // request's own operations can already draw on the starting items.
    player.items = m_options.config.startingInventory;
    if (m_options.welcomeGift)
    {
        player.bundles.push_back(*m_options.welcomeGift);
        // The gift needs an id to be told apart from the player's other bundles; a configured one
        // is kept.
        if (player.bundles.back().id.empty())
        {
            player.bundles.back().id = "welcome";
        }
    }
}

void GameServer::HandleOperations(const HttpRequest& request, HttpResponse& response)
{
    std::optional<Fault> fault;
    if (m_options.faultSwitch)
    {
        // The log entry and the fault come before authorisation, so even a request with a bad
        // token is recorded and uses up one scripted answer.
        m_faults.Log(request.method, request.path, request.body);
        fault = m_faults.Next();
    }
    if (fault && fault->delayMillis > 0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMillis));
    }
    // Returns before the body is parsed or the store is called, so the client can send the same
    // operations again and have them applied then.
    if (fault && fault->status != 0)
    {
        Refuse(request, response, fault->status, "scripted-failure");
        return;
    }
    const std::optional<std::string> account = Authorise(request, response);
    if (!account)
    {
        return;
    }
    const nlohmann::json body = BoundedJson::Parse(request.body);
    std::vector<IdentifiedOperation> sorted;
    if (const std::optional<std::string> refusal = ReadOperations(body, sorted))
    {
        Refuse(request, response, 400, *refusal);
        return;
    }
    // The rules below need rising ids, whatever order the client sent them in. Equal ids keep
    // their order, so the first of them is the one applied.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const IdentifiedOperation& a, const IdentifiedOperation& b) { return a.id < b.id; });
    const bool refuse = fault && fault->refuse;
    // Read once, so that prizes, scores, lists and the "serverTime" of the answer all speak of the
    // same moment, even when an event ends during the request.
    const std::int64_t now = EventNow();
    nlohmann::json events;
    const PlayerRecord player = m_store.Change(*account, [&](PlayerRecord& record, bool isNew) {
        if (isNew)
        {
            NewPlayer(record);
        }
        m_gifts.DeliverTo(record);
        EventRules rules(m_options.schedule, m_store.Events(), now);
        // Ended events are settled before the operations run, so their prize bundles are already
        // in the record when the first operation is applied.
        rules.Settle(record);
        for (const IdentifiedOperation& operation : sorted)
        {
            // Makes a resent request harmless: operations already applied are passed over. With
            // the last id at 7 and ids 9, 7, 8 sent, 7 is skipped, then 8 and 9 are applied in
            // turn.
            if (operation.id <= record.lastOperationId)
            {
                continue;
            }
            if (refuse || !rules.Apply(record, *operation.operation, m_options.config))
            {
                // The first refusal ends the run, since later operations may build on the refused
                // one. If 8 succeeds and 9 is refused, the answer says 8, and the client can tell
                // from it which operations did not count.
                break;
            }
            record.lastOperationId = operation.id;
        }
        // Comes last, so the lists show the scores and claims these operations made.
        events = rules.Lists(record);
    });
    Answer(response, StateAnswer(player, std::move(events), now, fault), fault);
}

void GameServer::HandleProfile(const HttpRequest& request, HttpResponse& response)
{
    // Profile requests are logged but take no fault from the queue, so a script meant for the
    // operation routes is not used up here.
    if (m_options.faultSwitch)
    {
        m_faults.Log(request.method, request.path, request.body);
    }
    const std::optional<std::string> account = Authorise(request, response);
    if (!account)
    {
        return;
    }
    const nlohmann::json body = BoundedJson::Parse(request.body);
    const auto nickname = body.is_object() ? body.find("nickname") : body.end();
    const auto emblem = body.is_object() ? body.find("emblem") : body.end();
    if (body.is_discarded() || !body.is_object() || nickname == body.end() || !nickname->is_string())
    {
        Refuse(request, response, 400, body.is_discarded() ? "bad-json" : "bad-request");
        return;
    }
    // The emblem is optional: when it is missing or no text, the stored one is replaced by an
    // empty one.
    const std::string emblemText = emblem != body.end() && emblem->is_string() ? emblem->get<std::string>() : "";
    if (!IsPrintableName(nickname->get_ref<const std::string&>()) || !IsPrintableName(emblemText))
    {
        Refuse(request, response, 400, "bad-nickname");
        return;
    }
    const std::int64_t now = EventNow();
    nlohmann::json events;
    const PlayerRecord player = m_store.Change(*account, [&](PlayerRecord& record, bool isNew) {
        if (isNew)
        {
            NewPlayer(record);
        }
        record.nickname = nickname->get<std::string>();
        record.emblem = emblemText;
        EventRules rules(m_options.schedule, m_store.Events(), now);
        // The new name goes to the event rows before the lists are built, so the tables in this
        // very answer already show it.
        rules.Rename(record);
        rules.Settle(record);
        events = rules.Lists(record);
    });
    Answer(response, StateAnswer(player, std::move(events), now, std::nullopt), std::nullopt);
}

void GameServer::HandleStoreNotice(const HttpRequest& request, HttpResponse& response)
{
    if (m_options.faultSwitch)
    {
        m_faults.Log(request.method, request.path, request.body);
    }
    // The key file is read for each notice, so a new key needs no restart.
    const std::string key = m_options.storeKeyFile.empty() ? std::string() : ReadKeyFile(m_options.storeKeyFile);
    // The signature covers the body's raw bytes, so it is checked before parsing; JSON written out
    // again could differ in spacing or member order.
    if (!IsSignedBy(request.body, request.Header(STORE_SIGNATURE_HEADER), key))
    {
        Refuse(request, response, 401, "bad-signature");
        return;
    }
    const nlohmann::json body = BoundedJson::Parse(request.body);
    const std::optional<Receipt> receipt = ReadReceipt(body);
    if (!receipt)
    {
        // An unreadable body also fails in `ReadReceipt`, and only the code chosen here tells the
        // two cases apart.
        Refuse(request, response, 400, body.is_discarded() ? "bad-json" : "bad-request");
        return;
    }
    const auto product = m_options.config.shopProducts.find(receipt->productId);
    // Checked before the store sees the receipt, so a notice for an unknown product does not use
    // it up and can succeed once the product is configured.
    if (product == m_options.config.shopProducts.end())
    {
        Refuse(request, response, 400, "unknown-product");
        return;
    }
    const std::optional<PlayerRecord> player =
        m_store.ChangeForReceipt(*receipt, [&](PlayerRecord& record, bool isNew) {
            if (isNew)
            {
                NewPlayer(record);
            }
            // The purchase becomes a bundle named after its receipt, not items added directly, so
            // the player finds it among the "itemBundles" of the next state.
            record.bundles.push_back({"iap-" + receipt->receiptId, "IAP", receipt->productId, "", product->second});
        });
    // No record means that the receipt was used before; the 409 tells the sender that the purchase
    // was not granted a second time.
    if (!player)
    {
        Refuse(request, response, 409, "receipt-replayed");
        return;
    }
    std::fprintf(stderr, "gameserver: receipt %s of %s for %s recorded\n", receipt->receiptId.c_str(),
                 receipt->productId.c_str(), receipt->accountId.c_str());
    response.Set(200, "ok");
}

nlohmann::json GameServer::StateAnswer(const PlayerRecord& player, nlohmann::json events, std::int64_t now,
                                       const std::optional<Fault>& fault) const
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
        {"serverTime", now},
    };
    // The six event lists become members of the state itself, beside "profile" and "inventory".
    state.update(events);
    if (fault)
    {
        // Runs after the lists are merged in, so a fault can leave out an event list as well.
        for (const std::string& name : fault->omit)
        {
            Omit(state, name);
        }
    }
    return state;
}

void GameServer::Answer(HttpResponse& response, const nlohmann::json& state, const std::optional<Fault>& fault)
{
    // The store call has returned by now, so these faults spoil only the answer while the changes
    // stay. Holding comes first and can be combined with the others: a held answer may still be
    // dropped or garbled once released.
    if (fault && fault->hold)
    {
        m_faults.Hold();
    }
    // Dropping wins over a scripted body. A `body` text other than the two below has no effect,
    // and the true state goes out.
    if (fault && fault->drop)
    {
        response.drop = true;
        return;
    }
    if (fault && fault->body == "garbage")
    {
        response.Set(200, "<html>not a player state", "text/html");
        return;
    }
    if (fault && fault->body == "empty")
    {
        response.Set(200, "", JSON_TYPE);
        return;
    }
    // Text stored before names were checked may hold broken UTF-8: it goes out replaced.
    response.Set(200, state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), JSON_TYPE);
}

} // namespace gameserver
