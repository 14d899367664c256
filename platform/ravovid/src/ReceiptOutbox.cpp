#include "ReceiptOutbox.h"

#include <algorithm>
#include <array>
#include <memory>

#include <curl/curl.h>

#include "AppConfigSource.h"
#include "AssetWorker.h"
#include "Behaviour.h"
#include "CallbackQueue.h"
#include "LibraryLog.h"
#include "Signing.h"
#include "StandInClock.h"
#include "StateFolder.h"
#include "TokenSigner.h"

namespace ravovid
{
namespace
{
constexpr const char* STATE_FILE = "receipts.json";
constexpr std::int64_t DEFAULT_RETRY_MILLIS = 5000;
constexpr long SEND_TIMEOUT_MILLIS = 5000;

std::size_t Discard(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

/// The HTTP status of the POST, or 0 when no answer came.
long Post(const std::string& url, const std::string& body, const std::string& signature)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
    {
        return 0;
    }
    const std::string header = std::string(ReceiptOutbox::SIGNATURE_HEADER) + ": " + signature;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    headers = curl_slist_append(headers, header.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, SEND_TIMEOUT_MILLIS);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Discard);
    long status = 0;
    if (curl_easy_perform(curl.get()) == CURLE_OK)
    {
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    }
    curl_slist_free_all(headers);
    return status;
}

std::optional<ReceiptNotice> ReadNotice(const nlohmann::json& entry)
{
    const auto text = [&](const char* name) -> const std::string* {
        const auto found = entry.find(name);
        return found != entry.end() && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
    };
    if (!entry.is_object() || !text("receiptId") || !text("account") || !text("productId") || !entry.contains("time") ||
        !entry["time"].is_number_integer() || !entry.contains("dueMillis") || !entry["dueMillis"].is_number_integer())
    {
        return std::nullopt;
    }
    return ReceiptNotice{*text("receiptId"), *text("account"), *text("productId"), entry["time"].get<std::int64_t>()};
}

std::optional<std::int64_t> NextDue(const nlohmann::json& outbox)
{
    std::optional<std::int64_t> next;
    for (const nlohmann::json& entry : outbox)
    {
        const std::int64_t due = entry["dueMillis"].get<std::int64_t>();
        next = next ? std::min(*next, due) : due;
    }
    return next;
}
} // namespace

ReceiptOutbox& ReceiptOutbox::Instance()
{
    static ReceiptOutbox outbox;
    return outbox;
}

ReceiptOutbox::ReceiptOutbox()
{
    CallbackQueue::AddTicker(this, [this] { Tick(); });
}

std::string ReceiptOutbox::Body(const ReceiptNotice& notice)
{
    return nlohmann::json{{"receiptId", notice.receiptId},
                          {"account", notice.accountId},
                          {"productId", notice.productId},
                          {"time", notice.timeMillis}}
        .dump();
}

std::string ReceiptOutbox::Sign(std::string_view body, std::string_view key)
{
    return Signing::Hex(Signing::HmacSha256(key, body));
}

nlohmann::json ReceiptOutbox::Read()
{
    nlohmann::json outbox = nlohmann::json::array();
    const std::optional<nlohmann::json> state = StateFolder::ReadState(STATE_FILE);
    if (state && state->is_object() && state->contains("outbox") && (*state)["outbox"].is_array())
    {
        for (const nlohmann::json& entry : (*state)["outbox"])
        {
            if (ReadNotice(entry))
            {
                outbox.push_back(entry);
            }
            else
            {
                LibraryLog::Error(std::string("Store: dropping an unreadable notice from ") + STATE_FILE);
            }
        }
    }
    m_knownGeneration = StateFolder::Generation();
    m_nextDueMillis = NextDue(outbox);
    return outbox;
}

void ReceiptOutbox::Write(const nlohmann::json& outbox)
{
    StateFolder::WriteState(STATE_FILE, {{"outbox", outbox}}, true);
    m_knownGeneration = StateFolder::Generation();
    m_nextDueMillis = NextDue(outbox);
}

void ReceiptOutbox::Add(const ReceiptNotice& notice, std::function<void()> afterAttempt)
{
    std::lock_guard lock(m_mutex);
    if (afterAttempt)
    {
        m_afterAttempt[notice.receiptId].push_back(std::move(afterAttempt));
    }
    nlohmann::json outbox = Read();
    outbox.push_back({{"receiptId", notice.receiptId},
                      {"account", notice.accountId},
                      {"productId", notice.productId},
                      {"time", notice.timeMillis},
                      {"dueMillis", StandInClock::NowMillis()}});
    Write(outbox);
}

int ReceiptOutbox::WaitingCount()
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(Read().size());
}

std::optional<std::string> ReceiptOutbox::Address() const
{
    const nlohmann::json configured = Behaviour::Get("store.notifyUrl");
    if (configured.is_string() && !configured.get_ref<const std::string&>().empty())
    {
        return configured.get<std::string>();
    }
    const auto text = AppConfigSource::Read();
    if (const std::string* config = std::get_if<std::string>(&text))
    {
        const nlohmann::json parsed = nlohmann::json::parse(*config, nullptr, false);
        const nlohmann::json::json_pointer path("/GameConfigs/GameParameterData/serverUrl");
        if (parsed.is_object() && parsed.contains(path) && parsed[path].is_string() &&
            !parsed[path].get_ref<const std::string&>().empty())
        {
            std::string url = parsed[path].get<std::string>();
            return (url.ends_with('/') ? url : url + "/") + "store/notify";
        }
    }
    return std::nullopt;
}

void ReceiptOutbox::Continue(const std::vector<std::string>& receiptIds)
{
    std::lock_guard lock(m_mutex);
    for (const std::string& id : receiptIds)
    {
        const auto found = m_afterAttempt.find(id);
        if (found == m_afterAttempt.end())
        {
            continue;
        }
        for (std::function<void()>& next : found->second)
        {
            CallbackQueue::Post(std::move(next));
        }
        m_afterAttempt.erase(found);
    }
}

void ReceiptOutbox::Tick()
{
    std::lock_guard lock(m_mutex);
    if (m_knownGeneration != StateFolder::Generation())
    {
        Read();
    }
    const std::int64_t now = StandInClock::NowMillis();
    if (m_sending || !m_nextDueMillis || *m_nextDueMillis > now)
    {
        return;
    }
    nlohmann::json outbox = Read();
    nlohmann::json due = nlohmann::json::array();
    for (const nlohmann::json& entry : outbox)
    {
        if (entry["dueMillis"].get<std::int64_t>() <= now)
        {
            due.push_back(entry);
        }
    }
    const std::optional<std::string> url = Address();
    if (!url)
    {
        LibraryLog::Error("Store: no game server address for purchase notices; they wait");
        std::vector<std::string> attempted;
        for (const nlohmann::json& entry : due)
        {
            attempted.push_back(entry["receiptId"].get<std::string>());
        }
        Continue(attempted);
        for (nlohmann::json& entry : outbox)
        {
            entry["dueMillis"] = now + Behaviour::Value<std::int64_t>("store.notifyRetryMillis", DEFAULT_RETRY_MILLIS);
        }
        Write(outbox);
        return;
    }
    m_sending = true;
    AssetWorker::Run([this, due = std::move(due), url = *url]() mutable { Send(std::move(due), std::move(url)); });
}

void ReceiptOutbox::Send(nlohmann::json due, std::string url)
{
    const std::string key = TokenSigner::KeyOf(KEY_FILE);
    std::vector<std::string> taken;
    std::vector<std::string> attempted;
    for (const nlohmann::json& entry : due)
    {
        const ReceiptNotice notice = *ReadNotice(entry);
        const std::string body = Body(notice);
        const long status = Post(url, body, Sign(body, key));
        attempted.push_back(notice.receiptId);
        // A receipt the server already holds (409) was taken by an earlier send whose answer was lost.
        if ((status >= 200 && status < 300) || status == 409)
        {
            taken.push_back(notice.receiptId);
            LibraryLog::Info("Store: the game server took the receipt " + notice.receiptId);
        }
        else
        {
            LibraryLog::Error("Store: the game server did not take the receipt " + notice.receiptId + " (status " +
                              std::to_string(status) + "); it is sent again later");
        }
    }
    std::lock_guard lock(m_mutex);
    const std::int64_t retry =
        StandInClock::NowMillis() + Behaviour::Value<std::int64_t>("store.notifyRetryMillis", DEFAULT_RETRY_MILLIS);
    nlohmann::json kept = nlohmann::json::array();
    for (nlohmann::json& entry : Read())
    {
        const std::string& id = entry["receiptId"].get_ref<const std::string&>();
        if (std::find(taken.begin(), taken.end(), id) != taken.end())
        {
            continue;
        }
        const bool sent = std::any_of(due.begin(), due.end(),
                                      [&](const nlohmann::json& sentEntry) { return sentEntry["receiptId"] == id; });
        if (sent)
        {
            entry["dueMillis"] = retry;
        }
        kept.push_back(std::move(entry));
    }
    m_sending = false;
    try
    {
        Write(kept);
    }
    catch (const std::exception& error)
    {
        LibraryLog::Error(std::string("Store: cannot keep the purchase notices: ") + error.what());
    }
    Continue(attempted);
}

} // namespace ravovid
