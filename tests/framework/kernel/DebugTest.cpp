#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "support/GameLogCapture.h"

using engine::LogType;
using Vantu::Debug;

namespace
{

struct DebugCase
{
    const char* name;
    std::function<void()> call;
    LogType type;
    bool passesWhenOff;
};

const DebugCase CASES[] = {
    {"Log", [] { Debug::Log("m"); }, LogType::Log, false},
    {"LogFormat", [] { Debug::LogFormat("{0}-{1}", "m", 1); }, LogType::Log, false},
    {"LogWarning", [] { Debug::LogWarning("m"); }, LogType::Warning, false},
    {"LogWarningFormat", [] { Debug::LogWarningFormat("{}", "m"); }, LogType::Warning, false},
    {"LogError", [] { Debug::LogError("m"); }, LogType::Error, false},
    {"LogErrorFormat", [] { Debug::LogErrorFormat("{}", "m"); }, LogType::Error, false},
    {"LogErrorForced", [] { Debug::LogError("m", true); }, LogType::Error, true},
    {"LogException", [] { Debug::LogException(std::runtime_error("m")); }, LogType::Exception, false},
};

} // namespace

TEST(Debug, EachOperationPassesOnlyWhileLoggingIsOnUnlessForced)
{
    engine::Runtime runtime;
    for (const auto& c : CASES)
    {
        for (bool enabled : {true, false})
        {
            support::GameLogCapture log(enabled);
            c.call();
            const bool expected = enabled || c.passesWhenOff;
            ASSERT_EQ(log.Lines().size(), expected ? 1u : 0u) << c.name << " enabled=" << enabled;
            if (expected)
            {
                EXPECT_EQ(log.Lines()[0].type, c.type) << c.name;
            }
        }
    }
}

TEST(Debug, FormatUsesPositionalArguments)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    Debug::LogFormat("{0}.{1}.{0}", 1, "x");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"1.x.1"});
}

TEST(Debug, AssertDoesNothingWhateverTheSwitch)
{
    engine::Runtime runtime;
    for (bool enabled : {true, false})
    {
        support::GameLogCapture log(enabled);
        Debug::Assert(false);
        Debug::Assert(false, "message");
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(Debug, TheSwitchBelongsToTheRunAndIsOffWithoutOne)
{
    {
        engine::Runtime first;
        Debug::SetEnableLogging(true);
        EXPECT_TRUE(Debug::EnableLogging());
    }
    EXPECT_FALSE(Debug::EnableLogging());
    Debug::SetEnableLogging(true);
    support::GameLogCapture log(true);
    Debug::Log("m");
    EXPECT_TRUE(log.Lines().empty());
    engine::Runtime second;
    EXPECT_FALSE(Debug::EnableLogging());
}
