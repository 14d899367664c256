/*
 * Gives each platform test its own app folder and state path under one temporary root, and gathers
 * the library's log lines in a shared static list. Setup points the library at those folders, then
 * empties the callback queue and the list before it installs the collector. Log lines are read
 * after draining the callback queue, so a test pumps first. Teardown puts back the system clock
 * and empty folders.
 */
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Behaviour.h"
#include "CallbackQueue.h"
#include "LibraryLog.h"
#include "StandInClock.h"
#include "StateFolder.h"
#include "support/TempFolder.h"

namespace ravovid::test
{

/// A stand-in platform on fresh app and state folders, with its log lines collected.
class PlatformFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The state path is named but not created, so a test that needs it on disk makes it first.
        std::filesystem::create_directories(AppFolder());
        StateFolder::SetFolders(AppFolder(), StatePath());
        CallbackQueue::Clear();
        Lines().clear();
        LibraryLog::SetLogger(&Collect);
    }
    void TearDown() override
    {
        LibraryLog::SetLogger(nullptr);
        CallbackQueue::Clear();
        StandInClock::UseSystemClock();
        StateFolder::SetFolders({}, {});
    }

    std::filesystem::path AppFolder() const { return m_root / "app"; }
    std::filesystem::path StatePath() const { return m_root / "user" / "ravovid"; }
    /// The log lines delivered by one pump.
    static std::vector<std::string> PumpLog()
    {
        CallbackQueue::Drain();
        return Lines();
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

private:
    static std::vector<std::string>& Lines()
    {
        // Static, because the logger is a plain function with no fixture to reach.
        static std::vector<std::string> lines;
        return lines;
    }
    static void Collect(const char* line) { Lines().emplace_back(line); }

    support::TempFolder m_root;
};

} // namespace ravovid::test
