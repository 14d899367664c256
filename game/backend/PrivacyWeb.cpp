/*
 * Appends each opening to a list held by the instance in the runtime's registry; a null session is
 * recorded with an empty app environment.
 */
#include "backend/PrivacyWeb.h"

#include "cloud_sdk/core/Session.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"

PrivacyWeb& PrivacyWeb::Of(engine::Runtime& runtime)
{
    return Vantu::SingletonRegistry::Of(runtime).Value<PrivacyWeb>();
}

void PrivacyWeb::Open(const Zelk::Session* session, const std::string& locale)
{
    Vantu::Debug::Log("[PrivacyWeb] Opening the privacy page, locale " + locale);
    m_openings.push_back({session != nullptr ? session->GetEncodedAppEnv() : std::string(), locale});
}
