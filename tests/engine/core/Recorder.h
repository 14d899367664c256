#pragma once

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine::test
{

/// A component that writes "<name>.<callback>" into a shared journal for every callback.
class Recorder : public Component
{
public:
    explicit Recorder(std::vector<std::string>& journal, std::string name = "r")
        : m_journal(journal), m_label(std::move(name))
    {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override
    {
        Note("Update");
        if (onUpdate)
        {
            onUpdate(*this);
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override
    {
        if (recordFixedUpdate)
        {
            Note("FixedUpdate");
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

    std::function<void(Recorder&)> onUpdate;
    /// Off by default: whether a frame has a fixed step depends on the frame times.
    bool recordFixedUpdate = false;

private:
    void Note(const char* what) { m_journal.push_back(m_label + "." + what); }

    std::vector<std::string>& m_journal;
    std::string m_label;
};

/// A runtime with the log's standard-error copy switched off for the test's lifetime.
inline RuntimeOptions TestOptions()
{
    RuntimeOptions options;
    options.dataPath = GLIMMER_SOURCE_DIR "/tests/engine/core/data";
    options.persistentDataPath = "unused";
    return options;
}

/// Counts the lines of journal equal to entry.
inline long Count(const std::vector<std::string>& journal, const std::string& entry)
{
    return std::count(journal.begin(), journal.end(), entry);
}

} // namespace engine::test
