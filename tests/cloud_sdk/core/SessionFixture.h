#pragma once

#include <memory>

#include "IdentityFixture.h"
#include "cloud_sdk/core/Session.h"

namespace Zelk::test
{

/// The identity services' stand-in (folders of the test's own, the clock manual) with one session
/// that the tests' services are built from.
class SessionFixture : public IdentityFixture
{
protected:
    void SetUp() override
    {
        IdentityFixture::SetUp();
        m_session = std::make_unique<Session>(Parameters());
    }
    void TearDown() override
    {
        m_session.reset();
        IdentityFixture::TearDown();
    }

    /// The session, as the services take it.
    const IdentitySessionBase& Identity() const { return *m_session; }
    void DisposeSession() { m_session.reset(); }

    std::unique_ptr<Session> m_session;
};

} // namespace Zelk::test
