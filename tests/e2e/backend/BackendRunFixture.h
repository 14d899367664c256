#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameServer.h"
#include "support/TempFolder.h"

namespace e2e
{

namespace fs = std::filesystem;

/// What one run of the game printed and how it ended.
struct RunResult
{
    int status = -1;
    std::vector<std::string> lines;
};

/// A fresh user folder, the built-in configuration served by the stand-in with the address of a
/// game server on a free port (database on disk, tokens checked with the stand-in's key).
class BackendRunFixture : public ::testing::Test
{
protected:
    /// `schedule`: the server's timed events (none when empty).
    explicit BackendRunFixture(const std::string& schedule = "")
    {
        fs::create_directories(StateFolder());
        const fs::path served = m_root.Path() / "served" / "appConfig.json";
        fs::create_directories(served.parent_path());
        EXPECT_EQ(Run(fmt::format("--write-app-config '{}'", served.string())).status, 0);
        std::string config = Read(served);
        gameserver::GameServerOptions options;
        options.databasePath = (m_root.Path() / "gameserver.db").string();
        options.tokenKeyFile = (StateFolder() / "token.key").string();
        options.storeKeyFile = (StateFolder() / "store.key").string();
        options.faultSwitch = true;
        std::string error;
        EXPECT_TRUE(options.config.Read(config, &error)) << error;
        EXPECT_TRUE(schedule.empty() || options.schedule.Read(schedule, &error)) << error;
        server = std::make_unique<gameserver::GameServer>(std::move(options));
        EXPECT_GT(server->Start(), 0);
        const std::regex url(R"re("serverUrl":"[^"]*")re");
        EXPECT_TRUE(std::regex_search(config, url)) << config;
        config = std::regex_replace(config, url, fmt::format(R"("serverUrl":"{}")", server->GetBaseUrl()));
        std::ofstream(served) << config;
        std::ofstream(StateFolder() / "ravovid.json") << fmt::format(R"({{"appConfigFile": "{}"}})", served.string());
    }
    ~BackendRunFixture() override { server->Stop(); }

    fs::path UserFolder() const { return m_root.Path() / "user"; }
    fs::path StateFolder() const { return UserFolder() / "ravovid"; }

    static std::string Read(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string Command(const std::string& options) const
    {
        return fmt::format("'{}' --headless {} --data '{}' --user-data '{}'", GLIMMERPOP_BINARY, options,
                           GLIMMER_DATA_DIR, UserFolder().string());
    }
    /// Runs the game to its end and collects its standard output.
    RunResult Run(const std::string& options) const
    {
        RunResult result;
        if (FILE* pipe = ::popen((Command(options) + " 2>/dev/null").c_str(), "r"))
        {
            std::string output;
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            {
                output += buffer;
            }
            result.status = ::pclose(pipe);
            std::istringstream stream(output);
            for (std::string line; std::getline(stream, line);)
            {
                result.lines.push_back(line);
            }
        }
        return result;
    }
    /// Starts the game in a child process with its output dropped; -1 when it cannot fork.
    pid_t Spawn(const std::string& options) const
    {
        const pid_t game = ::fork();
        if (game == 0)
        {
            const std::string command = Command(options) + " >/dev/null 2>&1";
            ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return game;
    }
    /// Polls every 50 ms, at most a minute, until done answers true; whether it did.
    static bool PollUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 1200; ++i)
        {
            if (done())
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    /// Kills the child at once and reaps it.
    static void Kill(pid_t game)
    {
        ::kill(game, SIGKILL);
        int status = 0;
        ::waitpid(game, &status, 0);
    }
    /// The one backend account of the stand-in; empty before the first login.
    std::string AccountId() const
    {
        const std::string accounts = Read(StateFolder() / "accounts.json");
        std::smatch match;
        return std::regex_search(accounts, match, std::regex(R"re("accountId": "([^"]+)")re")) ? match[1].str() : "";
    }
    /// The server's record of the account.
    gameserver::PlayerRecord ServerPlayer() const
    {
        gameserver::PlayerRecord record;
        EXPECT_TRUE(server->GetStore().Find(AccountId(), record)) << AccountId();
        return record;
    }
    static int SagaLevel(gameserver::PlayerRecord& record)
    {
        const gameserver::ItemStack* saga = record.FindStack("Progress", "SagaLevel");
        return saga != nullptr ? saga->amount : 0;
    }
    /// The economy line of a --print-state run (it starts with "coins=").
    static std::string StateLine(const RunResult& run)
    {
        for (const std::string& line : run.lines)
        {
            if (line.starts_with("coins="))
            {
                return line;
            }
        }
        return {};
    }

    support::TempFolder m_root;
    std::unique_ptr<gameserver::GameServer> server;
};

} // namespace e2e
