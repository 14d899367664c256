// Writes the save file in a loop, for ever, reporting each completed write's version as 8 bytes on
// the given pipe; the crash test kills it at a moment of its choosing.
// Usage: save_crash_writer <prefs file> <user id> <first version> <report fd>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "framework/save/SaveFile.h"
#include "framework/save/SaveTestSupport.h"

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: save_crash_writer <prefs file> <user id> <first version> <report fd>\n");
        return 2;
    }
    const std::string fileName = argv[1];
    const Vantu::IO::CryptoUtility crypto = Vantu::test::MakeCrypto(argv[2]);
    const int reportFd = std::atoi(argv[4]);
    for (std::int64_t version = std::atoll(argv[3]);; ++version)
    {
        // A few writes share each timestamp, as writes within one second do.
        if (!Vantu::IO::SaveFile::WriteAllText(fileName, Vantu::test::ContentOf(version), crypto, version / 3))
        {
            return 3;
        }
        if (::write(reportFd, &version, sizeof version) != static_cast<ssize_t>(sizeof version))
        {
            return 4;
        }
    }
}
