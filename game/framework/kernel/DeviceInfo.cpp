/*
 * Looks up both folder paths afresh on each call, one from the running game and one from the
 * standard library.
 */
#include "framework/kernel/DeviceInfo.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Runtime.h"

namespace Vantu::Platform
{

std::string DeviceInfo::PersistentDataPath()
{
    engine::Runtime* runtime = engine::Runtime::Current();
    return runtime != nullptr ? runtime->GetApplication().PersistentDataPath() : std::string();
}

std::string DeviceInfo::TemporaryCachePath()
{
    std::error_code error;
    // The error_code overload reports failure through error instead of throwing, so the fallback
    // to /tmp can apply.
    const std::filesystem::path path = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : path.string();
}

} // namespace Vantu::Platform
