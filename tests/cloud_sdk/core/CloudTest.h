#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestControl.h"
#include "cloud_sdk/core/CookieTable.h"
#include "cloud_sdk/core/RAVOVID.h"
#include "engine/core/Log.h"

namespace Zelk::test
{

/// Base of the binding's tests: a clean stand-in, captured warnings, and after each test the check
/// that every native object and pinned record made during it was released and no error stays pending.
class CloudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RAVOVID::SetUp();
        TestNative::ravovid_test_Reset();
        m_liveObjects = TestNative::ravovid_test_LiveObjectCount();
        m_cookies = CookieTable::Instance().Count();
        engine::Log::SetStandardErrorEnabled(false);
        m_logHandle = engine::Log::AddCallback([this](std::string_view message, engine::LogType type) {
            std::lock_guard lock(m_logLock);
            m_log.push_back({std::string(message), type});
        });
    }

    void TearDown() override
    {
        engine::Log::RemoveCallback(m_logHandle);
        engine::Log::SetStandardErrorEnabled(true);
        TestNative::ravovid_test_Reset();
        EXPECT_EQ(TestNative::ravovid_test_LiveObjectCount(), m_liveObjects) << "native objects leaked";
        EXPECT_EQ(CookieTable::Instance().Count(), m_cookies) << "pinned records leaked";
        EXPECT_EQ(RAVOVID::SWIGPendingException::Retrieve(), nullptr) << "an error stayed pending";
    }

    /// The messages of the given level logged so far.
    std::vector<std::string> Logged(engine::LogType type)
    {
        std::lock_guard lock(m_logLock);
        std::vector<std::string> messages;
        for (const auto& [message, logged] : m_log)
        {
            if (logged == type)
            {
                messages.push_back(message);
            }
        }
        return messages;
    }

    int LiveObjectsAdded() const { return TestNative::ravovid_test_LiveObjectCount() - m_liveObjects; }
    static int Calls(const char* entry) { return TestNative::ravovid_test_CallCount(entry); }
    /// The next call of the entry fails through the raiser of the kind.
    static void FailNext(const char* entry, RavovidRaiserKind kind, RavovidFailMode mode = RAVOVID_FAIL_REFUSE,
                         const char* message = "scripted failure", const char* paramName = "")
    {
        TestNative::ravovid_test_FailNext(entry, kind, mode, message, paramName);
    }

private:
    int m_liveObjects = 0;
    std::size_t m_cookies = 0;
    int m_logHandle = 0;
    std::mutex m_logLock;
    std::vector<std::pair<std::string, engine::LogType>> m_log;
};

} // namespace Zelk::test
