#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ravovid
{

/// What the store tells the game server of a succeeded purchase.
struct ReceiptNotice
{
    std::string receiptId;
    std::string accountId;
    std::string productId;
    /// UTC milliseconds on the stand-in clock.
    std::int64_t timeMillis = 0;
};

/// The store's server-to-server purchase notices: each succeeded purchase is kept in the secret
/// state file "receipts.json" until the game server took it, and sent as POST "store/notify" with the
/// header "Ravovid-Signature" (hex HMAC-SHA256 of the body under "store.key", a key of the state
/// folder that the server reads too). The address is the behaviour key "store.notifyUrl", else the
/// served configuration's "serverUrl" + "/store/notify". A notice the server did not take (down,
/// refused, no address) is sent again "store.notifyRetryMillis" later on the stand-in clock. Sends run
/// on the library's worker thread; the pump only starts them. Process-wide.
class ReceiptOutbox
{
public:
    static constexpr const char* KEY_FILE = "store.key";
    static constexpr const char* SIGNATURE_HEADER = "Ravovid-Signature";

    static ReceiptOutbox& Instance();

    /// Keeps the notice and sends it at the next pump; `afterAttempt` (may be empty) runs in a pump
    /// once the first send of it ended, taken or not, as a store confirms a purchase to the app only
    /// after it told the app's server.
    void Add(const ReceiptNotice& notice, std::function<void()> afterAttempt);
    /// The notices not taken yet.
    int WaitingCount();
    /// The body of a notice and its signature under the key.
    static std::string Body(const ReceiptNotice& notice);
    static std::string Sign(std::string_view body, std::string_view key);

private:
    ReceiptOutbox();
    void Tick();
    nlohmann::json Read();
    void Write(const nlohmann::json& outbox);
    /// Sends the due notices on the worker thread and keeps the ones not taken.
    void Send(nlohmann::json due, std::string url);
    /// Posts the continuations of the receipts to the pump.
    void Continue(const std::vector<std::string>& receiptIds);
    std::optional<std::string> Address() const;

    std::recursive_mutex m_mutex;
    bool m_sending = false;
    std::uint64_t m_knownGeneration = 0;
    std::optional<std::int64_t> m_nextDueMillis;
    std::map<std::string, std::vector<std::function<void()>>> m_afterAttempt;
};

} // namespace ravovid
