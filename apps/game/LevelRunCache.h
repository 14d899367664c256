#pragma once

#include <functional>
#include <memory>

#include "GameOptions.h"
#include "engine/core/Runtime.h"

namespace Vantu
{
class BundleFileCache;
class ContentBuildCache;
} // namespace Vantu

namespace glimmer
{

/// What every fresh runtime of a list of level runs reads or builds the same: the app folder's
/// checked bundle contents and the sounds decoded from them, and what the content registration
/// draws and parses (ContentBuildCache). Made once per process, before any worker is forked, and
/// handed to each runtime the runs' harnesses make; nothing a run changes is kept in it.
class LevelRunCache
{
public:
    /// Registers the game's content on a runtime.
    using RegisterContent = std::function<void(engine::Runtime& runtime)>;

    /// Fills the cache through a scratch runtime with the game's content, so that the first level
    /// run costs no more than the others.
    LevelRunCache(const GameOptions& options, const RegisterContent& registerContent);
    ~LevelRunCache();

    /// Hands the cache to a fresh runtime, before anything on it reads a bundle.
    void Install(engine::Runtime& runtime) const;

private:
    std::shared_ptr<Vantu::BundleFileCache> m_bundles;
    std::shared_ptr<Vantu::ContentBuildCache> m_content;
};

} // namespace glimmer
