// The local game server: glimmer_gameserver [--port N] [--db FILE] [--token-key FILE]
// [--app-config FILE] [--assets DIR] [--fault-switch]. Prints "listening on 127.0.0.1:<port>" once it
// accepts connections and stops cleanly on SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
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

int Usage()
{
    std::cerr << "usage: glimmer_gameserver [--port N] [--db FILE] [--token-key FILE] [--app-config FILE] "
                 "[--assets DIR] [--fault-switch]\n";
    return 2;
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
            port = std::stoi(argv[++i]);
        }
        else if (arg == "--db")
        {
            options.databasePath = argv[++i];
        }
        else if (arg == "--assets")
        {
            options.assetFolder = argv[++i];
        }
        else if (arg == "--token-key")
        {
            // Read at every check: the platform makes its key at its first start.
            options.tokenKeyFile = argv[++i];
        }
        else if (arg == "--app-config")
        {
            const std::string path = argv[++i];
            std::string text;
            std::string error;
            if (!ReadFile(path, text))
            {
                std::cerr << "glimmer_gameserver: cannot read " << path << "\n";
                return 1;
            }
            if (!options.config.Read(text, &error))
            {
                std::cerr << "glimmer_gameserver: " << path << ": " << error << "\n";
                return 1;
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

    gameserver::GameServer server(std::move(options));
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
