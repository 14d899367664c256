#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Runtime.h"
#include "framework/kernel/BuildConfig.h"

namespace support
{

/// A headless runtime over the built app folder, logging on, keeping its user data in
/// `folder`/user, ready for the game's content and its boot scene.
inline std::unique_ptr<engine::Runtime> HeadlessGameRuntime(const std::filesystem::path& folder)
{
    Vantu::BuildConfig::GameConfig config;
    config.enableLogger = true;
    Vantu::BuildConfig::Load(config);
    engine::RuntimeOptions options;
    options.dataPath = GLIMMER_DATA_DIR;
    options.persistentDataPath = (folder / "user").string();
    options.headless = true;
    return std::make_unique<engine::Runtime>(options);
}

} // namespace support
