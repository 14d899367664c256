/*
 * Builds the game's content on a runtime of its own, without starting a run, and writes the
 * configuration the backend services make from it to a file.
 */
#include "ServedAppConfig.h"

#include <string>

#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/File.h"

namespace glimmer
{

int WriteServedAppConfig(const GameOptions& options)
{
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataPath = options.dataDir;
    runtimeOptions.persistentDataPath = options.userDataDir;
    engine::Runtime runtime(runtimeOptions);
    RegisterGameContent(runtime);
    const VosselServices* services = Vossel::Services();
    // Checked before the file is touched, so a missing client leaves an existing file as it was.
    // This and a failed write are both logged and answered with 1, which lets the caller use the
    // answer as an exit status.
    if (services == nullptr)
    {
        engine::Log::Error("glimmerpop: no backend client to build the app configuration");
        return 1;
    }
    std::string json;
    services->BuildBundledAppConfig(json);
    std::string error;
    if (!engine::File::WriteAllText(options.writeAppConfigPath, json, &error))
    {
        engine::Log::Error("glimmerpop: cannot write " + options.writeAppConfigPath + ": " + error);
        return 1;
    }
    return 0;
}

} // namespace glimmer
