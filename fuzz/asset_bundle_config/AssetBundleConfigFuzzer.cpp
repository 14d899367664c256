// A downloaded "assetBundleConfig.json" through the bundle downloader: never crashes; a text that does
// not name exactly the built-in bundles leaves the configuration in force untouched.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "framework/assets/AssetBundleDownloader.h"
#include "framework/assets/AssetBundleManager.h"

namespace
{

constexpr const char* BUILT_IN = R"({"ui_main":"aaa","sounds":"bbb"})";

/// A run over temporary folders with a built-in configuration, removed when the process ends.
struct Run
{
    Run() : root(std::filesystem::temp_directory_path() / ("glimmer-fuzz-bundle-config-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(root / "data" / "resources");
        engine::File::WriteAllText(root / "data" / "resources" / "assetBundleConfig.json", BUILT_IN);
        engine::RuntimeOptions options;
        options.dataPath = (root / "data").string();
        options.persistentDataPath = (root / "user").string();
        runtime = std::make_unique<engine::Runtime>(options);
        downloader = &runtime->GetAssets().Create<Vantu::AssetBundleDownloader>("AssetBundleDownloader");
        downloader->Init(runtime->GetAssets().Create<Vantu::AssetBundleManager>("AssetBundleManager"));
    }
    ~Run()
    {
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
    std::unique_ptr<engine::Runtime> runtime;
    Vantu::AssetBundleDownloader* downloader = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Run run;
    run.downloader->UpdateAssetBundleConfig(BUILT_IN);
    run.downloader->UpdateAssetBundleConfig(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* name : {"ui_main", "sounds", "other"})
    {
        const std::string remote = run.downloader->GetRemoteFileName(name);
        if (remote.find(name) == std::string::npos)
        {
            std::abort();
        }
        run.downloader->HasAssetBundleBeenUpdated(name);
    }
    return 0;
}
