#include "backend/VosselPayments.h"

#include <fmt/format.h>

#include "cloud_sdk/commerce/Payment.h"
#include "cloud_sdk/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"

VosselPayments::VosselPayments() = default;
VosselPayments::~VosselPayments() = default;

void VosselPayments::DebugLog(std::string_view message, bool isError)
{
    Vantu::Debug::LogStamped("VosselPayments", message, isError);
}

void VosselPayments::Init(const Zelk::IdentitySessionBase& session)
{
    CleanUp();
    try
    {
        m_payment = std::make_unique<Zelk::Payment>(session, Vantu::BuildConfig::BundleIdentifier(),
                                                    Vantu::BuildConfig::PaymentProvider());
    }
    catch (const std::exception& error)
    {
        DebugLog(fmt::format("No purchase service: {}", error.what()), true);
    }
}

void VosselPayments::CleanUp()
{
    if (m_payment)
    {
        m_payment->Dispose();
        m_payment.reset();
    }
    m_status = PaymentStatus::None;
}

void VosselPayments::OnDestroy()
{
    CleanUp();
    MonoBehaviour::OnDestroy();
}

engine::Routine VosselPayments::CoInitializePayments(std::function<void()> completion)
{
    const engine::Ref<VosselPayments> self(this);
    // A second start waits for the running one.
    if (m_status == PaymentStatus::Initializing)
    {
        while (self && self->m_status == PaymentStatus::Initializing)
        {
            co_await engine::NextFrame{};
        }
    }
    else if (m_status != PaymentStatus::Initialized)
    {
        m_status = PaymentStatus::Initializing;
        DebugLog("Initializing payments");
        Zelk::Payment::ErrorCode code = Zelk::Payment::ErrorCode::ErrorNotInitialized;
        if (m_payment)
        {
            code = m_payment->Initialize(
                [self](const std::string& provider) {
                    if (self)
                    {
                        self->m_status = PaymentStatus::Initialized;
                        DebugLog("Payments initialized, provider: " + provider);
                    }
                },
                [self](Zelk::Payment::ErrorCode status, const std::string& message) {
                    if (self)
                    {
                        self->m_status = PaymentStatus::Failed;
                        DebugLog(fmt::format("Payments failed: {} {}", static_cast<int>(status), message), true);
                    }
                },
                {});
        }
        if (code != Zelk::Payment::ErrorCode::NoError)
        {
            m_status = PaymentStatus::Failed;
            DebugLog(fmt::format("Payments refused to start: {}", static_cast<int>(code)), true);
        }
        while (self && self->m_status == PaymentStatus::Initializing)
        {
            co_await engine::NextFrame{};
        }
    }
    if (completion)
    {
        completion();
    }
}
