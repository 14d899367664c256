#pragma once

#include <memory>
#include <string>

#include "cloud_sdk/core/Session.h"
#include "cloud_sdk/core/SessionFixture.h"

namespace Zelk::test
{

/// The tests of the account, storage, messaging, leaderboard, log and push services: the identity
/// services' stand-in (folders of the test's own, the clock manual) with one session that the
/// services are built from, and the scripted outcomes of the stand-in's services.
class SocialTestB : public SessionFixture
{
protected:
    /// Scripts the answers of a stand-in operation ("Storage_Set", ...): an object answers every
    /// call, an array one call each.
    static void Script(const std::string& operation, const std::string& json)
    {
        SetBehaviour(("outcomes." + operation).c_str(), json);
    }
    /// How many times the warning about a callback for a released call was written for the class.
    std::size_t StaleWarnings(const std::string& className)
    {
        const std::string warning =
            "[Zelk." + className + "] Ignoring callback from previously disposed object instance";
        std::size_t count = 0;
        for (const std::string& line : Logged(engine::LogType::Warning))
        {
            count += line.find(warning) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    /// Delivers the last callback once more, as a stray second callback of the native side would come.
    static void RepeatLastCallback()
    {
        TestNative::ravovid_test_RepeatLastCallback();
        Pump();
    }
    /// Registers a new player on the session; answers its account id.
    std::string LogIn()
    {
        EXPECT_TRUE(Register(*m_session).Succeeded());
        return m_session->GetAccountId();
    }
    using IdentityFixture::Pump;
};

} // namespace Zelk::test
