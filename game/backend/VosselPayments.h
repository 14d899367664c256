#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "backend/IServerLogin.h"
#include "engine/core/Routine.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Zelk
{
class IdentitySessionBase;
class Payment;
} // namespace Zelk

/// The store's purchase service of the current login, on the object of `VosselServices`. Each
/// login cleans up the old service, makes a new one and starts it again.
class VosselPayments : public Vantu::MonoBehaviour
{
public:
    VosselPayments();
    ~VosselPayments() override;

    PaymentStatus CurrentPaymentStatus() const { return m_status; }
    /// The purchase service of the current login; null before the first login and after CleanUp.
    Zelk::Payment* Payment() const { return m_payment.get(); }

    /// A new purchase service of the session with the build's bundle id and payment provider;
    /// status None.
    void Init(const Zelk::IdentitySessionBase& session);
    /// Disposes the purchase service; status None.
    void CleanUp();
    /// Starts the purchase service and waits for its answer; a start refused at once (a non-zero
    /// code) ends Failed in the same frame, so nobody waits for an answer that never comes. While
    /// another start runs, waits for that one. `completion` runs at the end either way.
    engine::Routine CoInitializePayments(std::function<void()> completion);

    /// The payments' log line: "[VosselPayments] (" frame ") " real seconds ": " message.
    static void DebugLog(std::string_view message, bool isError = false);

protected:
    void OnDestroy() override;

private:
    std::unique_ptr<Zelk::Payment> m_payment;
    PaymentStatus m_status = PaymentStatus::None;
};
