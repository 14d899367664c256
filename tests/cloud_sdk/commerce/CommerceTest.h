#pragma once

#include "cloud_sdk/core/CloudTest.h"
#include "support/TempFolder.h"

#include "cloud_sdk/commerce/IdentityPointer.h"
#include "cloud_sdk/core/Application.h"

#include <string>

namespace Zelk::Testing
{

/// The commerce services' tests: a state folder of the test's own and the stand-in clock manual.
class CommerceTest : public CloudTest
{
protected:
    static constexpr std::int64_t START_MILLIS = 1'800'000'000'000;

    void SetUp() override
    {
        CloudTest::SetUp();
        UseFolders(m_folder);
        TestNative::ravovid_test_SetClock(START_MILLIS);
    }

    void TearDown() override
    {
        TestNative::ravovid_test_SetFolders("", "");
        CloudTest::TearDown();
    }

    static void UseFolders(const support::TempFolder& folder)
    {
        TestNative::ravovid_test_SetFolders((folder / "app").c_str(), (folder / "state").c_str());
    }
    /// Sets a behaviour key in-process (a JSON value).
    static void Behave(const char* key, const std::string& json)
    {
        TestNative::ravovid_test_SetBehaviour(key, json.c_str());
    }
    /// Runs the per-frame pump the given number of times.
    static void Pump(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            Application::Update();
        }
    }
    /// The session the services are built from; the stand-in store only needs it to be there.
    IdentityPointer Identity() { return IdentityPointer{&m_identity}; }

    support::TempFolder m_folder;

private:
    int m_identity = 0;
};

} // namespace Zelk::Testing
