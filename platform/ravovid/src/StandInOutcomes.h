#pragma once

// The services without a caller in the game answer from scripted outcomes: the behaviour key
// "outcomes.<Class>_<Operation>" holds either one object, the standing answer of every call, or an
// array, answers taken one per call (tests queue them through the test-control behaviour entry).
// Without either, each service gives its own default answer.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "CallbackQueue.h"
#include "NativeObject.h"
#include "SessionObject.h"

namespace ravovid
{

class StandInOutcomes
{
public:
    /// The next scripted outcome of the operation, an empty object when none is scripted.
    static nlohmann::json Next(const std::string& operation);
    /// The error code of an outcome that asks for an error ({"error": code}), or nothing.
    static bool IsError(const nlohmann::json& outcome) { return outcome.contains("error"); }
    static std::int32_t ErrorCode(const nlohmann::json& outcome) { return outcome.value("error", 0); }
    static std::string Message(const nlohmann::json& outcome)
    {
        return outcome.value("message", std::string("Scripted failure."));
    }
};

/// The base of a stand-in service object: the session it was made from, the callbacks the binding
/// registered, and a serial that tells a new object at a reused address from the one a delivery was
/// meant for.
template <class Callbacks>
class StandInService : public NativeObject
{
public:
    std::uint64_t m_serial = NextSerial();
    // The session lives at least as long as the services made from it.
    std::shared_ptr<SessionObject> m_identity;
    Callbacks m_callbacks;

private:
    static std::uint64_t NextSerial()
    {
        static std::atomic<std::uint64_t> serial{1};
        return serial++;
    }
};

/// Runs the delivery during the next update when the service still lives: the stand-in never calls
/// back an object the binding deleted.
template <class Service, class Delivery>
void PostTo(const Service& service, Delivery delivery)
{
    CallbackQueue::Post([self = static_cast<const NativeObject*>(&service), serial = service.m_serial,
                         delivery = std::move(delivery)]() mutable {
        Service* alive = ObjectRegistry::TryGet<Service>(const_cast<NativeObject*>(self));
        if (alive != nullptr && alive->m_serial == serial)
        {
            delivery(*alive);
        }
    });
}

/// A new service object of the session, handed to the binding.
template <class Service>
void* PublishService(std::unique_ptr<Service> service, void* identity)
{
    service->m_identity = IdentityOf(identity);
    return ObjectRegistry::Publish(service.release());
}

} // namespace ravovid
