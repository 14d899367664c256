#pragma once

#include <memory>
#include <string>

/// One ICMP echo in flight; the pinger fills it in as the answer comes.
struct IcmpPing
{
    /// False when the device cannot send ICMP pings at all.
    bool available = true;
    bool done = false;
    /// The round trip in milliseconds; -1 without an answer.
    int timeMs = -1;
};

/// Sends the diagnostic ICMP pings.
class IPinger
{
public:
    virtual ~IPinger() = default;
    virtual std::shared_ptr<IcmpPing> Ping(const std::string& address) = 0;
};

/// The pinger of this build: raw sockets are not ours to open, so every ping is done at once and
/// not available.
class UnavailablePinger final : public IPinger
{
public:
    std::shared_ptr<IcmpPing> Ping(const std::string& /*address*/) override
    {
        return std::make_shared<IcmpPing>(IcmpPing{false, true, -1});
    }
};
