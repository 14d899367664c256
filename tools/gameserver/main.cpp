// The local game server: glimmer_gameserver [--port N] [--db FILE] [--token-key FILE] [--store-key FILE]
// [--app-config FILE] [--events FILE] [--assets DIR] [--gift FILE] [--welcome-gift FILE] [--fault-switch].
// Prints "listening on 127.0.0.1:<port>" once it accepts connections and stops cleanly on SIGINT or SIGTERM.
#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "GameServer.h"

namespace
{
bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return false;
    }
    std::ostringstream stream;
    stream << file.rdbuf();
    text = stream.str();
    return true;
}

// Reads a file into one of the server's configurations; the line that refuses it when it cannot.
template <typename Configuration>
std::optional<std::string> ReadConfiguration(const std::string& path, Configuration& into)
{
    std::string text;
    std::string error;
    if (!ReadFile(path, text))
    {
        return "cannot read " + path;
    }
    if (!into.Read(text, &error))
    {
        return path + ": " + error;
    }
    return std::nullopt;
}

int Usage()
{
    std::cerr << "usage: glimmer_gameserver [--port N] [--db FILE] [--token-key FILE] [--store-key FILE] "
                 "[--app-config FILE] [--events FILE] [--assets DIR] [--gift FILE] [--welcome-gift FILE] "
                 "[--fault-switch]\n";
    return 2;
}

// Bad arguments end the run with one line and status 2.
int BadArgument(const std::string& line)
{
    std::cerr << "glimmer_gameserver: " << line << "\n";
    return 2;
}

// A gift file: what "control/gift" takes.
std::optional<gameserver::Gift> ReadGift(const std::string& path, std::string& error)
{
    std::string text;
    if (!ReadFile(path, text))
    {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::optional<gameserver::Gift> gift = gameserver::Gift::Read(text, &error);
    if (!gift)
    {
        error = path + ": " + error;
    }
    return gift;
}

bool ParsePort(std::string_view text, int& port)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc() && end == text.data() + text.size() && port >= 0 && port <= 65535;
}
} // namespace

int main(int argc, char** argv)
{
    gameserver::GameServerOptions options;
    int port = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--fault-switch")
        {
            options.faultSwitch = true;
        }
        else if (!hasValue)
        {
            return Usage();
        }
        else if (arg == "--port")
        {
            if (!ParsePort(argv[++i], port))
            {
                return BadArgument(std::string("--port needs a number from 0 to 65535, not \"") + argv[i] + "\"");
            }
        }
        else if (arg == "--db")
        {
            options.databasePath = argv[++i];
        }
        else if (arg == "--assets")
        {
            options.assetFolder = argv[++i];
        }
        else if (arg == "--gift" || arg == "--welcome-gift")
        {
            std::string error;
            std::optional<gameserver::Gift> gift = ReadGift(argv[++i], error);
            if (!gift)
            {
                return BadArgument(error);
            }
            if (arg == "--gift")
            {
                options.gifts.push_back(std::move(*gift));
            }
            else
            {
                options.welcomeGift = std::move(gift->bundle);
            }
        }
        else if (arg == "--token-key")
        {
            // Read at every check: the platform makes its key at its first start.
            options.tokenKeyFile = argv[++i];
        }
        else if (arg == "--store-key")
        {
            // Read at every notice, as the token key.
            options.storeKeyFile = argv[++i];
        }
        else if (arg == "--app-config" || arg == "--events")
        {
            const std::string path = argv[++i];
            const std::optional<std::string> refusal =
                arg == "--events" ? ReadConfiguration(path, options.schedule) : ReadConfiguration(path, options.config);
            if (refusal)
            {
                return BadArgument(*refusal);
            }
        }
        else
        {
            return Usage();
        }
    }

    // The signals are taken by one thread with sigwait, so that stopping runs outside a handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const std::string database = options.databasePath;
    std::unique_ptr<gameserver::GameServer> made;
    try
    {
        made = std::make_unique<gameserver::GameServer>(std::move(options));
    }
    catch (const std::exception& error)
    {
        return BadArgument("cannot open the database " + database + ": " + error.what());
    }
    gameserver::GameServer& server = *made;
    if (server.Start(port) < 0)
    {
        std::cerr << "glimmer_gameserver: cannot listen on port " << port << "\n";
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", server.GetPort());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
    return 0;
}
