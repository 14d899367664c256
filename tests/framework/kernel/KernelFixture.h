#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "framework/kernel/MonoBehaviour.h"
#include "support/GameLogCapture.h"

namespace Vantu::test
{

/// A fresh runtime (manual clock, headless) per test, with the engine log captured.
class KernelFixture : public ::testing::Test
{
protected:
    explicit KernelFixture(engine::RuntimeOptions options = {}) : m_runtime(std::make_unique<engine::Runtime>(options))
    {}

    engine::Runtime& Runtime() { return *m_runtime; }
    /// Runs frames of 0.1 s (a round step keeps clock arithmetic exact enough to compare).
    void Frames(int count, float dt = 0.1f) { m_runtime->RunFrames(count, dt); }
    engine::GameObject& Object(const std::string& name = "Host") { return m_runtime->CreateGameObject(name); }
    /// Ends the run as the application would: every object is destroyed, the servers last.
    void EndRun() { m_runtime.reset(); }

    std::unique_ptr<engine::Runtime> m_runtime;
    support::GameLogCapture m_log;
};

/// A component that writes "<name>.<phase>" into a shared trace on each registered call.
class Probe : public Vantu::MonoBehaviour
{
public:
    Probe(std::vector<std::string>& trace, std::string name) : m_trace(trace), m_name(std::move(name)) {}

    std::function<void(Probe&)> onUpdate;

protected:
    void OnUpdate() override
    {
        m_trace.push_back(m_name + ".Update");
        if (onUpdate)
        {
            onUpdate(*this);
        }
    }
    void OnLateUpdate() override { m_trace.push_back(m_name + ".LateUpdate"); }

private:
    std::vector<std::string>& m_trace;
    std::string m_name;
};

} // namespace Vantu::test
