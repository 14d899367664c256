#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// One message of the messaging service: type, id, cursor, creator and sender ids, text content,
/// timestamp and custom text fields; only the id changes after construction. Every accessor raises
/// ObjectDisposedException once disposed.
class Message : public Proxy
{
public:
    /// A message of the content alone; raises a pending native error.
    explicit Message(const std::string& content);
    Message(const Message& other);
    Message();
    /// Raises a pending native error.
    Message(const std::string& messageType, const std::string& messageId, const std::string& cursor,
            const std::string& creatorId, const std::string& senderId, const std::string& content,
            std::uint64_t timestamp, const std::map<std::string, std::string>& custom);
    Message(void* cPtr, bool cMemoryOwn);

    static void* getCPtr(const Message* message) { return Proxy::getCPtr(message); }

    std::string GetMessageType() const;
    std::string GetId() const;
    std::string GetCreatorId() const;
    std::string GetSenderId() const;
    std::string GetCursor() const;
    std::uint64_t GetTimestamp() const;
    std::string GetContent() const;
    /// One custom value; raises a pending native error (a missing key).
    std::string GetCustom(const std::string& key) const;
    /// A copy of the custom fields.
    std::map<std::string, std::string> GetCustom() const;
    /// Raises a pending native error.
    void SetId(const std::string& messageId);
};

} // namespace Zelk
