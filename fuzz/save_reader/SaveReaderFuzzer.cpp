// The save-file reader on arbitrary bytes: never crashes, reads a file exactly as it decodes the
// same bytes in memory, and whatever it parses survives a write and a re-read unchanged. The same
// bytes as the TEMP file of an interrupted write beside a good ALT replace it only if they read back.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "framework/save/CryptoUtility.h"
#include "framework/save/PrefsJson.h"
#include "framework/save/SaveFile.h"

namespace
{
using Vantu::IO::PrefsJson;
using Vantu::IO::SaveFile;

const Vantu::IO::CryptoUtility& Crypto()
{
    static const Vantu::IO::CryptoUtility crypto("Local-fuzzAbCdEfGhIj0123456789", "Gl1mmerSalt!");
    return crypto;
}

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        engine::Log::SetStandardErrorEnabled(false);
        return std::filesystem::temp_directory_path() / ("glimmer_fuzz_save_" + std::to_string(::getpid()));
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::ByteSpan bytes(data, size);
    std::optional<std::string> decoded = SaveFile::DecodeBytes(bytes, Crypto());

    std::filesystem::path fileName = Folder() / "prefs.json";
    engine::Directory::Delete(Folder());
    engine::Directory::Create(Folder());
    engine::File::WriteAllBytes(fileName, bytes);
    std::string read = SaveFile::ReadAllText(fileName, Crypto());
    if (read != (size > 0 && decoded ? *decoded : std::string()))
    {
        std::abort();
    }
    engine::Directory::Delete(Folder());

    const std::string good = "{\"kept\": 1}";
    engine::Directory::Create(Folder());
    SaveFile::EnsureFile(fileName);
    SaveFile::WriteAllText(fileName, good, Crypto(), 1);
    engine::File::Replace(fileName, SaveFile::AltFileName(fileName, 2));
    engine::File::WriteAllBytes(SaveFile::TempFileName(fileName, 2), bytes);
    const bool tempReadsBack = decoded && nlohmann::json::parse(*decoded, nullptr, false).is_object();
    if (SaveFile::ReadAllText(fileName, Crypto()) != (tempReadsBack ? *decoded : good))
    {
        std::abort();
    }
    engine::Directory::Delete(Folder());

    if (decoded)
    {
        if (std::optional<Vantu::IO::PrefsValues> values = PrefsJson::FromJson(*decoded))
        {
            std::optional<Vantu::IO::PrefsValues> again = PrefsJson::FromJson(PrefsJson::ToJson(*values));
            if (!again || *again != *values)
            {
                std::abort();
            }
        }
    }
    return 0;
}
