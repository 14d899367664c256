#pragma once

#include <memory>
#include <string>

#include "cloud_sdk/core/Session.h"
#include "cloud_sdk/core/SessionFixture.h"

namespace Zelk::test
{

/// The commerce services' tests: the identity services' stand-in (folders of the test's own, the
/// clock manual) with one session that the services are built from.
class CommerceTest : public SessionFixture
{
protected:
    /// Points the stand-in at this test's folders again, as a new process would start.
    void RestartOnTheSameFolders() const
    {
        TestNative::ravovid_test_SetFolders(AppFolder().c_str(), StateFolder().c_str());
    }
    /// Sets a behaviour key in-process (a JSON value).
    static void Behave(const char* key, const std::string& json) { SetBehaviour(key, json); }
    using IdentityFixture::Pump;
    /// Runs the per-frame pump the given number of times.
    static void Pump(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            Pump();
        }
    }
};

} // namespace Zelk::test
