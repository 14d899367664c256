// Downloaded pack archive and meta bytes through the level store's processing and lookups: never
// crashes or hangs; a missing meta gives the default one.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/io/File.h"
#include "level/data/LevelPackStore.h"

namespace
{

using VurOzaCore::LevelPackStore;

/// The user folder the files are written to, removed when the process ends.
struct UserFolder
{
    // The process id in the name keeps fuzzers running side by side out of each other's files.
    UserFolder()
        : path(std::filesystem::temp_directory_path() / ("glimmer-fuzz-pack-archive-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path / LevelPackStore::LEVEL_PACK_PREFIX);
    }
    ~UserFolder()
    {
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

void Write(const std::filesystem::path& path, std::string_view bytes)
{
    engine::File::WriteAllText(path, bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const UserFolder folder;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first NUL divides the input: "ab", NUL, "{}" gives the archive "ab" and the meta "{}".
    // Without a NUL the whole input is the archive and the meta is written empty. Both files are
    // rewritten on each run.
    const std::size_t split = input.find('\0');
    const std::filesystem::path packs = folder.path / LevelPackStore::LEVEL_PACK_PREFIX;
    Write(packs / "LevelPack1.zip", input.substr(0, split));
    Write(packs / LevelPackStore::LEVEL_PACK_META_FILE,
          split == std::string_view::npos ? std::string_view() : input.substr(split + 1));

    LevelPackStore store(folder.path);
    store.TryProcessLevelAssets();
    // Checked only for input without a NUL, where the meta is empty and its values cannot come
    // from the input.
    if (store.CurrentLevelsMetaFile().ID.empty() && store.CurrentLevelsMetaFile().tag.empty() &&
        split == std::string_view::npos)
    {
        std::abort();
    }
    // Goes one past each end: with 10 levels it asks for 0 to 11.
    for (int number = 0; number <= store.TotalLevelCount() + 1; ++number)
    {
        store.GetLevelJsonByNumber(number, [](const std::string&) {});
    }
    for (const std::string& path : store.GetLevelList().Levels())
    {
        store.GetLevelJsonByName(path, [](const std::string&) {});
    }
    // A name that climbs out of the pack folder, tried whatever the pack lists. The callback
    // ignores what it is given, so the lookup only has to return.
    store.GetLevelJsonByName("../../etc/passwd", [](const std::string&) {});
    return 0;
}
