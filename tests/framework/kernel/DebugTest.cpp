/*
 * Checks which Debug calls reach the engine log or the renderer as the logging switch goes on and
 * off. A table lists the logging operations with their expected level, and one loop runs them all
 * in both states. Other tests cover formatting, assertions, the lifetime of the switch and the
 * compile-time lookup of suppressed warnings. The switch is stored with the current runtime, so a
 * runtime is created before a capture that is meant to turn it on.
 */
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/RenderServer.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SuppressWarningAttribute.h"
#include "support/GameLogCapture.h"

using engine::LogType;
using Vantu::Debug;

namespace
{

// The pointer type selects the overloads that take a context object; a second argument can also be
// a bool, as in the forced LogError. A null context still logs its line.
constexpr const engine::Object* NO_CONTEXT = nullptr;

struct DebugCase
{
    const char* name;
    std::function<void()> call;
    LogType type;
    // True for the forced error alone, the one operation in the table that ignores the switch.
    bool passesWhenOff;
};

// Lambdas give operations with different signatures one common form. A new logging overload is
// covered by adding a row.
const DebugCase CASES[] = {
    {"Log", [] { Debug::Log("m"); }, LogType::Log, false},
    {"LogFormat", [] { Debug::LogFormat("{0}-{1}", "m", 1); }, LogType::Log, false},
    {"LogWarning", [] { Debug::LogWarning("m"); }, LogType::Warning, false},
    {"LogWarningFormat", [] { Debug::LogWarningFormat("{}", "m"); }, LogType::Warning, false},
    {"LogError", [] { Debug::LogError("m"); }, LogType::Error, false},
    {"LogErrorFormat", [] { Debug::LogErrorFormat("{}", "m"); }, LogType::Error, false},
    {"LogErrorForced", [] { Debug::LogError("m", true); }, LogType::Error, true},
    {"LogException", [] { Debug::LogException(std::runtime_error("m")); }, LogType::Exception, false},
    {"LogWithContext", [] { Debug::Log("m", NO_CONTEXT); }, LogType::Log, false},
    {"LogWarningWithContext", [] { Debug::LogWarning("m", NO_CONTEXT); }, LogType::Warning, false},
    {"LogErrorWithContext", [] { Debug::LogError("m", NO_CONTEXT); }, LogType::Error, false},
    {"LogErrorFormatWithContext", [] { Debug::LogErrorFormat(NO_CONTEXT, "{}", "m"); }, LogType::Error, false},
    {"LogExceptionWithContext", [] { Debug::LogException(std::runtime_error("m"), NO_CONTEXT); }, LogType::Exception,
     false},
};

} // namespace

TEST(Debug, EachOperationPassesOnlyWhileLoggingIsOnUnlessForced)
{
    engine::Runtime runtime;
    for (const auto& c : CASES)
    {
        for (bool enabled : {true, false})
        {
            // A new capture for each pass sets the switch and starts with no lines, so the count
            // below belongs to one call.
            support::GameLogCapture log(enabled);
            c.call();
            const bool expected = enabled || c.passesWhenOff;
            // Stops the test on a mismatch, because the first line is read next and has to exist.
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
    // Argument 0 is used twice, which needs numbered placeholders: 1, then x, then 1 again.
    Debug::LogFormat("{0}.{1}.{0}", 1, "x");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"1.x.1"});
}

TEST(Debug, AssertDoesNothingWhateverTheSwitch)
{
    engine::Runtime runtime;
    for (bool enabled : {true, false})
    {
        support::GameLogCapture log(enabled);
        // A false condition is the case that would report something, yet none of these overloads
        // logs or throws in either state.
        Debug::Assert(false);
        Debug::Assert(false, "message");
        Debug::Assert(false, NO_CONTEXT);
        Debug::Assert(false, "message", NO_CONTEXT);
        Debug::AssertFormat(false, "{}", 1);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(Debug, TheSwitchBelongsToTheRunAndIsOffWithoutOne)
{
    {
        // The inner scope ends this run, and its switch with it, before the checks below.
        engine::Runtime first;
        Debug::SetEnableLogging(true);
        EXPECT_TRUE(Debug::EnableLogging());
    }
    EXPECT_FALSE(Debug::EnableLogging());
    // With no run there is nowhere to keep the value, so the request is dropped. The second
    // runtime therefore starts with logging off.
    Debug::SetEnableLogging(true);
    support::GameLogCapture log(true);
    Debug::Log("m");
    EXPECT_TRUE(log.Lines().empty());
    engine::Runtime second;
    EXPECT_FALSE(Debug::EnableLogging());
}

TEST(Debug, AContextIsNamedOnItsLine)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    engine::GameObject& object = runtime.CreateGameObject("Board");
    Debug::LogWarning("fell out", &object);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"fell out (context: Board)"});
}

TEST(Debug, DrawLineReachesTheRendererOnlyWhileLoggingIsOn)
{
    engine::Runtime runtime;
    // Off comes first because no frame runs in between: a line queued by an earlier pass could
    // still be pending and spoil the count of 0.
    for (bool enabled : {false, true})
    {
        support::GameLogCapture log(enabled);
        Debug::DrawLine({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
        EXPECT_EQ(runtime.GetServer<engine::RenderServer>().PendingDebugLines(), enabled ? 1u : 0u) << enabled;
    }
}

namespace
{
// The lookup reads a static member called SuppressedWarnings; the four types here cover declaring
// it, inheriting it, declaring it with no argument and lacking it.
struct Quiet
{
    static constexpr Vantu::SuppressWarningAttribute SuppressedWarnings{Vantu::Warnings::DirectFrameCall};
};
struct QuietChild : Quiet
{};
struct Silent
{
    static constexpr Vantu::SuppressWarningAttribute SuppressedWarnings{};
};
struct Plain
{};
} // namespace

TEST(SuppressWarningAttribute, AnyBitSuppressesAndTheDeclarationIsInherited)
{
    using Vantu::SuppressWarningAttribute;
    using Vantu::Warnings;
    // One shared bit is enough; the attribute need not cover the whole value 3.
    EXPECT_TRUE(SuppressWarningAttribute{Warnings::DirectFrameCall}.Suppresses(static_cast<Warnings>(3)));
    EXPECT_FALSE(SuppressWarningAttribute{Warnings::None}.Suppresses(static_cast<Warnings>(3)));
    EXPECT_TRUE(SuppressWarningAttribute::Suppresses<QuietChild>(Warnings::DirectFrameCall));
    // An attribute built without arguments is not the same as Warnings::None: it suppresses even
    // the value 8.
    EXPECT_TRUE(SuppressWarningAttribute::Suppresses<Silent>(static_cast<Warnings>(8)));
    // Without the member nothing is suppressed, even when asked about Any.
    EXPECT_FALSE(SuppressWarningAttribute::Suppresses<Plain>(Warnings::Any));
}
