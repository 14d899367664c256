// Whole level packs through the level store and a short headless load and play of level 1: never
// crashes or hangs; a loaded level keeps within the caps and could end; the store always lists level 1.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "LevelPackBuilder.h"
#include "audio/AudioObject.h"
#include "content/level/LevelContent.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "level/data/LevelDataValidator.h"
#include "level/data/LevelPackStore.h"
#include "level/runtime/VurOzaLevel.h"

namespace
{

using VurOzaCore::LevelDataValidator;
using VurOzaCore::LevelPackStore;

/// The app folder the packs are written to, removed when the process ends.
struct AppFolder
{
    AppFolder()
        : path(std::filesystem::temp_directory_path() / ("glimmer-fuzz-level-pack-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path / LevelPackStore::LEVEL_PACK_PREFIX);
    }
    ~AppFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

/// "levels.json" and the levels "L1.json", "L2.json", ... from the NUL-separated parts of the input.
std::vector<std::pair<std::string, std::string>> PackEntries(std::string_view input)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::size_t start = 0;
    while (start <= input.size())
    {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        const std::string name = entries.empty() ? std::string(LevelPackStore::LEVEL_ORDER_FILE)
                                                 : "L" + std::to_string(entries.size()) + ".json";
        entries.emplace_back(name, std::string(input.substr(start, end - start)));
        start = end + 1;
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const AppFolder folder;
    static const bool quiet = [] {
        engine::Log::SetStandardErrorEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path archive =
        folder.path / LevelPackStore::LEVEL_PACK_PREFIX / LevelPackStore::LevelPackFileName(1);
    std::string error;
    if (!glimmer::tools::LevelPackBuilder::WriteZip(archive, PackEntries(input), error))
    {
        std::abort();
    }

    // A pack that lists levels adds them; one that cannot be read keeps its ten places.
    LevelPackStore store(folder.path);
    if (!store.TryProcessLevelAssets())
    {
        std::abort();
    }

    engine::RuntimeOptions options;
    options.dataPath = folder.path;
    options.persistentDataPath = folder.path / "user";
    options.seed = 1;
    engine::Runtime runtime(options);
    AudioWrappers::CreateAudioObject(runtime, {.music = false, .analytics = false});
    RegisterLevelContent(runtime);
    if (!LevelContent::LoadBuiltInLevel(runtime, 1))
    {
        std::abort();
    }
    runtime.RunFrames(50, 0.02f);

    const auto* root = runtime.FindObjectOfType<VurOzaCore::VurOzaLevel>();
    if (root == nullptr)
    {
        std::abort();
    }
    if (const std::shared_ptr<VurOzaCore::LevelData>& level = root->CurrentLevelData())
    {
        if (LevelDataValidator::Refusal(*level) ||
            level->levelObjectDatas.size() > LevelDataValidator::MAX_LEVEL_OBJECTS ||
            root->LevelObjectInstances().size() > LevelDataValidator::MAX_LEVEL_OBJECTS)
        {
            std::abort();
        }
    }
    else if (root->LoadFailure().empty())
    {
        std::abort();
    }
    return 0;
}
