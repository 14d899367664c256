// The stand-in backend's configuration readers on arbitrary text: the app configuration it serves and
// the behaviour file a person writes. They never crash; a served configuration is a JSON object; a
// behaviour file is read key by key or ignored as a whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "AppConfigSource.h"
#include "Behaviour.h"
#include "StateFolder.h"

namespace
{
const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        // The library's error lines for broken files would flood the run.
        std::freopen("/dev/null", "w", stderr);
        std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("glimmer_fuzz_ravovid_" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool isConfiguration = ravovid::AppConfigSource::IsConfiguration(text);

    std::ofstream(Folder() / "ravovid.json", std::ios::binary) << text;
    std::ofstream(Folder() / "appConfig.json", std::ios::binary) << text;
    ravovid::StateFolder::SetFolders(Folder(), {});
    const auto served = ravovid::AppConfigSource::Read();
    if (std::holds_alternative<std::string>(served) != isConfiguration)
    {
        std::abort();
    }
    // Whatever the file holds, reading a key answers a value or the fallback and never throws.
    (void)ravovid::Behaviour::Value("tokenLifetimeSeconds", std::int64_t{0});
    (void)ravovid::Behaviour::Value<std::string>("appConfigFile", "appConfig.json");
    (void)ravovid::Behaviour::IsOffline();
    return 0;
}
