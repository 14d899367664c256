/*
 * Fills two shared caches by registering the content and preloading the sounds once on a throwaway
 * headless runtime, then lends the same two objects to later runtimes. The scratch runtime ends
 * with the constructor, while the shared pointers keep the caches alive.
 */
#include "LevelRunCache.h"

#include "audio/AudioBundleLoader.h"
#include "framework/assets/BundleFileCache.h"
#include "framework/assets/ContentBuildCache.h"

namespace glimmer
{

LevelRunCache::LevelRunCache(const GameOptions& options, const RegisterContent& registerContent)
    : m_bundles(std::make_shared<Vantu::BundleFileCache>(options.dataDir)),
      m_content(std::make_shared<Vantu::ContentBuildCache>())
{
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataPath = options.dataDir;
    runtimeOptions.persistentDataPath = options.userDataDir;
    runtimeOptions.headless = true;
    engine::Runtime scratch(runtimeOptions);
    // Comes before registerContent, so that the caches are already in place when the registration
    // starts to read and build.
    Install(scratch);
    registerContent(scratch);
    for (AudioWrappers::AudioBundleLoader* loader : scratch.GetAssets().FindAll<AudioWrappers::AudioBundleLoader>())
    {
        loader->PreloadClips();
    }
}

LevelRunCache::~LevelRunCache() = default;

void LevelRunCache::Install(engine::Runtime& runtime) const
{
    Vantu::BundleFileCache::Share(runtime, m_bundles);
    Vantu::ContentBuildCache::Share(runtime, m_content);
}

} // namespace glimmer
