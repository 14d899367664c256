/*
 * Shared ground for the audio tests: a runtime with the audio object, the middleware's record of
 * what was played, the stored preferences and the captured log. A test posts events or sets
 * preferences, advances time itself through Step or RunFor, and then compares Posts, Actions or
 * Entries with what it expects. Nothing moves between those calls. MusicFixture builds the same
 * with music switched on.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioObject.h"
#include "audio/FabricAudioWrapper.h"
#include "audio/MorvuMusicEngine.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Runtime.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/kernel/Debug.h"
#include "framework/save/PlatformPreferences.h"
#include "support/LogCapture.h"
#include "support/TestFilePath.h"

namespace AudioWrappers::test
{

using Entry = engine::AudioRecordEntry;

/// A headless run on the manual clock with the persistent audio object (music optional) and the
/// middleware's record; steps of 10 ms unless told otherwise.
class AudioFixture : public ::testing::Test
{
protected:
    static constexpr float FRAME = 0.01f;

    // Analytics are left off here, so tests that need them add the component themselves and do not
    // end up with two.
    explicit AudioFixture(bool music = false)
    {
        engine::RuntimeOptions options;
        options.dataPath = GLIMMER_DATA_DIR;
        options.persistentDataPath = support::TestFilePath("audio-test");
        options.seed = 5;
        // Done before the runtime is made, so it cannot pick up files an earlier test left in the
        // same folder.
        std::filesystem::remove_all(options.persistentDataPath);
        m_runtime = std::make_unique<engine::Runtime>(options);
        // Recording starts before the audio object is created, so what that object does from the
        // beginning can be recorded too.
        m_runtime->GetServer<engine::AudioMiddleware>().KeepRecord();
        Vantu::Debug::SetEnableLogging(true);
        m_object = &AudioWrappers::CreateAudioObject(*m_runtime, {.music = music, .analytics = false});
    }

    engine::Runtime& Run() { return *m_runtime; }
    engine::AudioMiddleware& Middleware() { return m_runtime->GetServer<engine::AudioMiddleware>(); }
    FabricAssetBundle::FabricAudioWrapper& Wrapper()
    {
        return *m_object->GetComponent<FabricAssetBundle::FabricAudioWrapper>();
    }
    // The component must be on the object, as the pointer is dereferenced directly; use this from
    // a fixture built with music.
    Vantu::MorvuMusicEngine& Music() { return *m_object->GetComponent<Vantu::MorvuMusicEngine>(); }
    engine::GameObject& AudioObject() { return *m_object; }
    void Step(float dt = FRAME) { m_runtime->Step(dt); }
    void RunFor(float seconds, float dt = FRAME) { m_runtime->RunFor(seconds, dt); }
    void SetPreference(const std::string& key, int value)
    {
        Vantu::IO::PlatformPreferences::Of(*m_runtime).Store().SetInt(key, value);
    }

    /// The record's entries of a kind, in order.
    std::vector<Entry> Entries(Entry::Kind kind) const
    {
        // The entries are copied, so a result stays usable after the record is cleared.
        std::vector<Entry> out;
        for (const Entry& entry : m_runtime->GetServer<engine::AudioMiddleware>().Record())
        {
            if (entry.kind == kind)
            {
                out.push_back(entry);
            }
        }
        return out;
    }
    std::vector<std::string> Posts() const
    {
        return m_runtime->GetServer<engine::AudioMiddleware>().PostedEventNames();
    }
    /// "event detail value" for each action and parameter, in order.
    std::vector<std::string> Actions() const
    {
        std::vector<std::string> out;
        for (const Entry& entry : m_runtime->GetServer<engine::AudioMiddleware>().Record())
        {
            if (entry.kind == Entry::Kind::Action || entry.kind == Entry::Kind::Parameter)
            {
                // An entry reads, for example, "MuteMusic mute_music 0".
                out.push_back(entry.eventName + " " + entry.detail + " " + FormatValue(entry.value));
            }
        }
        return out;
    }
    // Shortens the six decimals of std::to_string so that expected texts stay readable: 0.25
    // becomes "0.250000" and then "0.25", while 1 becomes "1.000000", "1." and then "1". The dot
    // stops the trimming, so 10 keeps its zero.
    static std::string FormatValue(float value)
    {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
        {
            text.pop_back();
        }
        return text;
    }
    // Matches a whole message, unlike CountLogged, which compares only the beginning of each.
    bool Logged(const std::string& message) const
    {
        const std::vector<std::string> lines = m_log.Messages();
        return std::find(lines.begin(), lines.end(), message) != lines.end();
    }
    int CountLogged(const std::string& prefix) const
    {
        const std::vector<std::string> lines = m_log.Messages();
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }

    // Declared before the runtime, so it is built earlier and destroyed later and is still there
    // while the runtime shuts down.
    support::LogCapture m_log;
    std::unique_ptr<engine::Runtime> m_runtime;
    engine::GameObject* m_object = nullptr;
};

/// The same with the adaptive music engine.
class MusicFixture : public AudioFixture
{
protected:
    // One frame of 10 ms has already run when the test body starts; in a plain AudioFixture none
    // has.
    MusicFixture() : AudioFixture(true) { Step(); }
};

} // namespace AudioWrappers::test
